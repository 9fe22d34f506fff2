/*
 * Gives AddValueRec member-wise equality: records are equal when all eight fields compare equal.
 */
#include "plugins/TessaranSDK.h"

bool AddValueRec::operator==(const AddValueRec &other) const
{
    return typedata == other.typedata && Country == other.Country && Value1 == other.Value1
           && Value2 == other.Value2 && par1 == other.par1 && par2 == other.par2 && Date == other.Date
           && Description == other.Description;
}
