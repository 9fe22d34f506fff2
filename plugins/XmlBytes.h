#pragma once

#include <QByteArray>
#include <QString>

// The text of an XML document received as bytes, decoded by its byte-order mark or the
// encoding its declaration names: UTF-8 (also when nothing is declared), windows-1251,
// or any other encoding Qt knows. Throws TessaranError for an encoding it cannot decode
// and for bytes that are not valid in the declared UTF-8.
QString DecodeXmlBytes(const QByteArray &bytes);
