/*
 * Declares the localization keys as named text constants, with all() returning the texts of a list
 * of them. Each key is a section name, a dot and an entry name. Each constant's name is its key
 * with that dot turned into an underscore. The constants stand in one run sorted by name, capitals
 * before small letters, and all() keeps the same order.
 */
#pragma once

#include <QStringList>

// The localization keys the program looks up: the one list that the windows, the
// field labels and the check of the shipped language files share.
// A key is a section, a dot and an entry name; each constant is named after its key.
namespace LocalizationKeys {

// inline constexpr gives each constant one definition shared by every file that includes this
// header, fixed at compile time. As a char array its size counts the closing zero, so Button_Add
// holds eleven chars for the ten of "Button.Add".
inline constexpr char Button_Add[] = "Button.Add";
inline constexpr char Button_Cancel[] = "Button.Cancel";
inline constexpr char Button_Day[] = "Button.Day";
inline constexpr char Button_Month[] = "Button.Month";
inline constexpr char Caption_DateButton[] = "Caption.DateButton";
// Changing a constant's text changes the key itself. Renaming only the constant leaves the key as
// it was.
inline constexpr char Chart_Below[] = "Chart.Below";
inline constexpr char Chart_Empty[] = "Chart.Empty";
inline constexpr char Chart_SavePng[] = "Chart.SavePng";
inline constexpr char Chart_SaveSvg[] = "Chart.SaveSvg";
inline constexpr char Chart_Show[] = "Chart.Show";
inline constexpr char Chart_ShowAll[] = "Chart.ShowAll";
inline constexpr char Chart_View[] = "Chart.View";
// No section name here holds an underscore, so the first underscore of a constant's name marks the
// dot: Csv_DaysWrittenAs is "Csv.DaysWrittenAs".
inline constexpr char Csv_Against[] = "Csv.Against";
inline constexpr char Csv_Bar[] = "Csv.Bar";
inline constexpr char Csv_Column[] = "Csv.Column";
inline constexpr char Csv_Comma[] = "Csv.Comma";
inline constexpr char Csv_DaysWrittenAs[] = "Csv.DaysWrittenAs";
inline constexpr char Csv_DecimalSeparator[] = "Csv.DecimalSeparator";
inline constexpr char Csv_Export[] = "Csv.Export";
inline constexpr char Csv_ForPrograms[] = "Csv.ForPrograms";
inline constexpr char Csv_ForSpreadsheet[] = "Csv.ForSpreadsheet";
inline constexpr char Csv_Header[] = "Csv.Header";
inline constexpr char Csv_Import[] = "Csv.Import";
inline constexpr char Csv_ImportTitle[] = "Csv.ImportTitle";
inline constexpr char Csv_Into[] = "Csv.Into";
inline constexpr char Csv_None[] = "Csv.None";
inline constexpr char Csv_Point[] = "Csv.Point";
inline constexpr char Csv_Semicolon[] = "Csv.Semicolon";
inline constexpr char Csv_Separator[] = "Csv.Separator";
inline constexpr char Csv_Tab[] = "Csv.Tab";
inline constexpr char Database_Command[] = "Database.Command";
inline constexpr char Database_Embedded[] = "Database.Embedded";
inline constexpr char Database_Failed[] = "Database.Failed";
inline constexpr char Database_Host[] = "Database.Host";
inline constexpr char Database_NextStart[] = "Database.NextStart";
inline constexpr char Database_Password[] = "Database.Password";
inline constexpr char Database_Port[] = "Database.Port";
inline constexpr char Database_Server[] = "Database.Server";
inline constexpr char Database_Socket[] = "Database.Socket";
inline constexpr char Database_Test[] = "Database.Test";
inline constexpr char Database_Title[] = "Database.Title";
inline constexpr char Database_User[] = "Database.User";
inline constexpr char Database_Works[] = "Database.Works";
// A section may hold a single entry, as Group does, or any number, one constant each.
inline constexpr char Group_Description[] = "Group.Description";
inline constexpr char Menu_About[] = "Menu.About";
inline constexpr char Menu_Delete[] = "Menu.Delete";
inline constexpr char Menu_Exit[] = "Menu.Exit";
inline constexpr char Menu_Files[] = "Menu.Files";
inline constexpr char Menu_Help[] = "Menu.Help";
inline constexpr char Menu_InterfaceLang[] = "Menu.InterfaceLang";
inline constexpr char Menu_Language[] = "Menu.Language";
inline constexpr char Menu_Skins[] = "Menu.Skins";
inline constexpr char Message_AllFiles[] = "Message.AllFiles";
inline constexpr char Message_DeveloperKey[] = "Message.DeveloperKey";
inline constexpr char Message_EmptyList[] = "Message.EmptyList";
inline constexpr char Message_HelpMissing[] = "Message.HelpMissing";
inline constexpr char Message_NoCountryCurrency[] = "Message.NoCountryCurrency";
inline constexpr char Message_NoCountrySelected[] = "Message.NoCountrySelected";
inline constexpr char Message_NoCurrencyChosen[] = "Message.NoCurrencyChosen";
inline constexpr char Message_NoCurrencyInDialog[] = "Message.NoCurrencyInDialog";
inline constexpr char Message_NoProgramOpens[] = "Message.NoProgramOpens";
// String entries keep their case and underscores as they are in the key. Only the first underscore
// of String_About_text stands for a dot.
inline constexpr char String_About_text[] = "String.About_text";
// Entry names as they stand. Both sort before Char_code because capital D comes before small h.
inline constexpr char String_CD_IDS_33[] = "String.CD_IDS_33";
inline constexpr char String_CD_IDS_34[] = "String.CD_IDS_34";
inline constexpr char String_Char_code[] = "String.Char_code";
inline constexpr char String_Confirm_deletion[] = "String.Confirm_deletion";
inline constexpr char String_Consumer_price_index[] = "String.Consumer_price_index";
inline constexpr char String_Content[] = "String.Content";
inline constexpr char String_Country[] = "String.Country";
// A suffixed entry sorts right after its bare stem, so String_Country precedes both of its
// variants.
inline constexpr char String_Country_international[] = "String.Country_international";
inline constexpr char String_Country_national[] = "String.Country_national";
inline constexpr char String_Currency[] = "String.Currency";
inline constexpr char String_Currency_international[] = "String.Currency_international";
inline constexpr char String_Currency_national[] = "String.Currency_national";
inline constexpr char String_Currency_short_international[] = "String.Currency_short_international";
inline constexpr char String_Currency_short_national[] = "String.Currency_short_national";
inline constexpr char String_DataLastEditorRecord[] = "String.DataLastEditorRecord";
inline constexpr char String_Developer_mode[] = "String.Developer_mode";
inline constexpr char String_Discount_rate[] = "String.Discount_rate";
inline constexpr char String_EMail[] = "String.EMail";
inline constexpr char String_Editing[] = "String.Editing";
inline constexpr char String_Exchange_rate[] = "String.Exchange_rate";
inline constexpr char String_Exchange_rate_ECB[] = "String.Exchange_rate_ECB";
inline constexpr char String_Find[] = "String.Find";
inline constexpr char String_First_record[] = "String.First_record";
inline constexpr char String_Flag[] = "String.Flag";
inline constexpr char String_Flag_files[] = "String.Flag_files";
inline constexpr char String_Information[] = "String.Information";
inline constexpr char String_Information_on_current_date_already_exists[] = "String.Information_on_current_date_already_exists";
inline constexpr char String_Last_record[] = "String.Last_record";
inline constexpr char String_Load[] = "String.Load";
inline constexpr char String_MinimumWage[] = "String.MinimumWage";
inline constexpr char String_MinimumWage_full[] = "String.MinimumWage_full";
inline constexpr char String_No_record_on_day[] = "String.No_record_on_day";
inline constexpr char String_No_skin[] = "String.No_skin";
inline constexpr char String_Num_code[] = "String.Num_code";
inline constexpr char String_QuickSearch[] = "String.QuickSearch";
inline constexpr char String_Quick_calculation[] = "String.Quick_calculation";
inline constexpr char String_Refresh[] = "String.Refresh";
inline constexpr char String_RemoveCurrentRecord[] = "String.RemoveCurrentRecord";
inline constexpr char String_Tessaran[] = "String.Tessaran";
inline constexpr char String_Total[] = "String.Total";
inline constexpr char String_Unit[] = "String.Unit";
inline constexpr char String_VAT[] = "String.VAT";
inline constexpr char String_Value[] = "String.Value";
inline constexpr char String_Value_added_tax[] = "String.Value_added_tax";
inline constexpr char String_Web[] = "String.Web";
// Entries starting with a small letter come last, because every capital sorts before every small
// letter. A new key keeps the run sorted by the same rule.
inline constexpr char String_a_month[] = "String.a_month";
inline constexpr char String_file_input_size[] = "String.file_input_size";
inline constexpr char String_per_hour[] = "String.per_hour";
inline constexpr char String_time_input_date_updated[] = "String.time_input_date_updated";
inline constexpr char String_title_expense_comment[] = "String.title_expense_comment";
inline constexpr char String_title_upgrade_database[] = "String.title_upgrade_database";

// Every key above, in the order above.
const QStringList &all();

} // namespace LocalizationKeys
