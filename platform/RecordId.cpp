#include "platform/RecordId.h"

#include <QUuid>

QString NewRecordID()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}
