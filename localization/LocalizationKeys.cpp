/*
 * Builds, once, the list of key texts for the key constants it names, in the order they stand in
 * the header. Each entry is taken from its constant, so changing a key's text in the header
 * changes it here too, while a new constant appears in this list only after a line is added for
 * it.
 */
#include "localization/LocalizationKeys.h"

namespace LocalizationKeys {

// The list is a function-local static: it is built on the first call, and C++ makes that
// construction happen once even when threads call at the same time. It then lives until the
// program ends, so the returned reference stays valid and callers copy only if they want to.
const QStringList &all()
{
    // The keys are plain ASCII, so reading them as Latin-1 gives exactly their characters; each
    // one becomes a QString here, once.
    static const QStringList keys{
        QLatin1String(Button_Add),
        QLatin1String(Button_Cancel),
        QLatin1String(Button_Day),
        QLatin1String(Button_Month),
        QLatin1String(Caption_DateButton),
        QLatin1String(Group_Description),
        QLatin1String(Menu_About),
        QLatin1String(Menu_Delete),
        QLatin1String(Menu_Exit),
        QLatin1String(Menu_Files),
        QLatin1String(Menu_Help),
        QLatin1String(Menu_InterfaceLang),
        QLatin1String(Menu_Language),
        QLatin1String(Menu_Skins),
        QLatin1String(String_CD_IDS_33),
        QLatin1String(String_CD_IDS_34),
        QLatin1String(String_Confirm_deletion),
        QLatin1String(String_Consumer_price_index),
        QLatin1String(String_Content),
        QLatin1String(String_Country),
        QLatin1String(String_Currency),
        QLatin1String(String_DataLastEditorRecord),
        QLatin1String(String_Discount_rate),
        QLatin1String(String_EMail),
        QLatin1String(String_Editing),
        QLatin1String(String_Exchange_rate),
        QLatin1String(String_Find),
        QLatin1String(String_First_record),
        QLatin1String(String_Flag),
        QLatin1String(String_Information),
        QLatin1String(String_Information_on_current_date_already_exists),
        QLatin1String(String_Last_record),
        QLatin1String(String_MinimumWage),
        QLatin1String(String_MinimumWage_full),
        QLatin1String(String_No_record_on_day),
        QLatin1String(String_QuickSearch),
        QLatin1String(String_Quick_calculation),
        QLatin1String(String_Refresh),
        QLatin1String(String_RemoveCurrentRecord),
        QLatin1String(String_Tessaran),
        QLatin1String(String_Total),
        QLatin1String(String_Unit),
        QLatin1String(String_VAT),
        QLatin1String(String_Value),
        QLatin1String(String_Value_added_tax),
        QLatin1String(String_Web),
        QLatin1String(String_a_month),
        QLatin1String(String_file_input_size),
        QLatin1String(String_per_hour),
        QLatin1String(String_time_input_date_updated),
        QLatin1String(String_title_expense_comment),
        QLatin1String(String_title_upgrade_database)
    };
    return keys;
}

} // namespace LocalizationKeys
