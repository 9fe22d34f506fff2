/*
 * Keeps the list of languages found in the folder that the mode selects, and holds the current and
 * the default language files open for lookups. The list comes from each file's "main" section:
 * names, identifier and a flag as hexadecimal text. A file that cannot be read, or whose flag is
 * not an icon, is dropped, and the reason is kept in the left-out messages. A lookup tries the
 * current file, then the default file, and logs each miss to a key log in the work-mode folder.
 * The constructor and both folder setters rebuild the list, and each rebuild with an image list
 * also rebuilds the flag images.
 */
#include "localization/Localizer.h"

#include "localization/KeyLog.h"
#include "localization/LocalizerRegistry.h"

#include "platform/ConsoleReport.h"
#include "platform/HexStream.h"
#include "platform/IconFile.h"
#include "platform/ProgramFolder.h"
#include "platform/TessaranError.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// LocalizedMessage compares lookups against this exact word to detect a miss.
const QString untranslated = QStringLiteral("Untranslated");
// Begins with ".", so resolveFolder places it below the program folder.
const QString defaultFolderWorkMode = QStringLiteral(".\\langs\\");
const QString defaultLangMask = QStringLiteral("%lngNameLat% (%lngName%) [%lngNameShrt%]");
const QString requestedKeysLog = QStringLiteral("lang.CFG");
const QString untranslatedKeysLog = QStringLiteral("Untranslated.CFG");
const QString mainSection = QStringLiteral("main");

// A folder as the user wrote it ("\" or "/" separators) to a full path: one that
// begins with "." lies below the program folder, any other is taken as it is.
QString resolveFolder(const QString &folder)
{
    // ".\langs\" becomes "./langs/", then "<program folder>/./langs/", which cleanPath reduces to
    // "<program folder>/langs". A relative path without the leading dot resolves against the
    // process's current directory.
    QString path = folder;
    path.replace(u'\\', u'/');
    if (path.startsWith(u'.'))
        path = ProgramFolder::path() + u'/' + path;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Decimal, or hexadecimal after "0x", "0X" or "$"; -1 when missing or malformed.
int parseLangId(const std::optional<QString> &text)
{
    if (!text)
        return -1;
    // "0x1A" and "$1A" both give 26, "12" gives 12, and a bare "0x" leaves nothing to parse, so it
    // gives -1.
    QString digits = *text;
    int base = 10;
    if (digits.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        digits.remove(0, 2);
        base = 16;
    } else if (digits.startsWith(u'$')) {
        digits.remove(0, 1);
        base = 16;
    }
    bool ok = false;
    const int value = digits.toInt(&ok, base);
    return ok ? value : -1;
}

QString expandMask(QString mask, const TLangItem &language)
{
    // "%lngName%" never occurs inside the other two placeholders, because its closing "%" follows
    // "Name" directly. With the default mask, names "German", "Deutsch" and "de" give "German
    // (Deutsch) [de]".
    return mask.replace(QStringLiteral("%lngNameLat%"), language.NameLat)
        .replace(QStringLiteral("%lngName%"), language.Name)
        .replace(QStringLiteral("%lngNameShrt%"), language.NameShort);
}

} // namespace

TQZDLocalizer::TQZDLocalizer(QObject *owner)
    : QObject(owner)
{
    // The field is empty at this point, so this reads the registry value and keeps it in the
    // field.
    m_folderDevelopment = FolderDevelopment();
    m_folderWorkMode = defaultFolderWorkMode;
    m_languageMask = defaultLangMask;
    // The requested-keys log describes one run.
    KeyLog::remove(workModeFolder(), requestedKeysLog);
    ReloadLanguages();
}

TQZDLocalizer::~TQZDLocalizer() = default;

QString TQZDLocalizer::FolderDevelopment() const
{
    // Setting an empty development folder brings the registry value back into effect.
    if (!m_folderDevelopment.isEmpty())
        return m_folderDevelopment;
    return ReadLocalizerSetting(QStringLiteral("DevelopmentFolder"));
}

void TQZDLocalizer::setFolderDevelopment(const QString &folder)
{
    m_folderDevelopment = folder;
    ReloadLanguages();
}

QString TQZDLocalizer::FolderWorkMode()
{
    // Because the getter writes the field, setFolderWorkMode("") reverts to ".\langs\".
    if (m_folderWorkMode.isEmpty())
        m_folderWorkMode = defaultFolderWorkMode;
    return m_folderWorkMode;
}

void TQZDLocalizer::setFolderWorkMode(const QString &folder)
{
    m_folderWorkMode = folder;
    ReloadLanguages();
}

QString TQZDLocalizer::LangMask()
{
    if (m_languageMask.isEmpty())
        m_languageMask = defaultLangMask;
    return m_languageMask;
}

QString TQZDLocalizer::languageFolder()
{
    const QString folder = m_mode == wtWorkMode ? FolderWorkMode() : FolderDevelopment();
    // In development mode with no folder in the field or the registry, this is empty.
    // ReloadLanguages then lists nothing, and file paths resolve against the current directory.
    return folder.isEmpty() ? QString() : resolveFolder(folder);
}

QString TQZDLocalizer::workModeFolder()
{
    return resolveFolder(FolderWorkMode());
}

QString TQZDLocalizer::languageFilePath(const QString &language)
{
    const QString folder = languageFolder();
    const QString fileName = language + QStringLiteral(".lng");
    // "German" in "/p/langs" gives "/p/langs/German.lng".
    return folder.isEmpty() ? QFileInfo(fileName).absoluteFilePath() : folder + u'/' + fileName;
}

void TQZDLocalizer::openLanguage(const QString &language, std::unique_ptr<IniDocument> &file,
                                 QString &filePath)
{
    // The path is taken at call time. Later changes of mode or folder do not reopen the files
    // already held.
    const QString path = languageFilePath(language);
    // Should reading fail, no stale language stays open under the new name.
    file.reset();
    filePath.clear();
    file = std::make_unique<IniDocument>(IniDocument::loadUtf16(path));
    filePath = path;
}

void TQZDLocalizer::setDefaultLanguage(const QString &language)
{
    m_defaultLanguage = language;
    openLanguage(language, m_defaultFile, m_defaultFilePath);
}

void TQZDLocalizer::setCurrentLanguage(const QString &language)
{
    // The name is assigned only after reading succeeds. A failed read leaves the old name, no open
    // file, and no signal.
    openLanguage(language, m_currentFile, m_currentFilePath);
    m_currentLanguage = language;

    QIcon icon;
    if (m_imageList) {
        // The language is found by file name, and the first match wins.
        for (const TLangItem &item : std::as_const(m_listLanguage)) {
            if (item.FileName == language) {
                icon = m_imageList->icon(item.ImageIndex);
                break;
            }
        }
    }
    emit OnSetLanguage(this, language, icon);
}

void TQZDLocalizer::setFlagsList(ImageList *list)
{
    m_imageList = list;
    // The pointer is a QPointer, so a list deleted elsewhere reads as null and nothing is rebuilt.
    if (m_imageList)
        ReloadFlags();
}

void TQZDLocalizer::leaveOut(const TLangItem &language, const QString &reason)
{
    const QString message = QStringLiteral("The language file %1 is left out: %2")
                                .arg(QDir::toNativeSeparators(languageFilePath(language.FileName)), reason);
    m_leftOut << message;
    ReportOnConsole(message);
}

void TQZDLocalizer::ReloadLanguages()
{
    // Both lists are cleared before the empty-folder check, so an empty folder leaves an empty
    // list and no messages.
    m_listLanguage.clear();
    m_leftOut.clear();
    const QString folder = languageFolder();
    if (folder.isEmpty())
        return;

    // Sorted by name, ignoring case: this order defines the positions used by GetItem and
    // LanguageDescription.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.lng")},
                                                     QDir::Files | QDir::NoDotAndDotDot,
                                                     QDir::Name | QDir::IgnoreCase);
    for (const QString &file : files) {
        TLangItem item;
        // Drops the four characters of ".lng".
        item.FileName = file.chopped(4);
        try {
            const IniDocument document = IniDocument::loadUtf16(folder + u'/' + file);
            item.Name = document.readString(mainSection, QStringLiteral("LangName"));
            item.NameLat = document.readString(mainSection, QStringLiteral("lang"));
            item.NameShort = document.readString(mainSection, QStringLiteral("ShotLangName"));
            item.Flag = document.readString(mainSection, QStringLiteral("Flag"));
            // A missing "LangID" entry gives nullopt, and parseLangId maps that to -1.
            item.LangId = parseLangId(document.value(mainSection, QStringLiteral("LangID")));
        } catch (const TessaranError &error) {
            leaveOut(item, error.message());
            continue;
        }
        m_listLanguage.append(item);
    }

    // The entries are new, so their flag indices must be rebuilt.
    if (m_imageList)
        ReloadFlags();
}

void TQZDLocalizer::ReloadFlags()
{
    const QSize size(16, 16);
    m_imageList->setImageSize(size);
    // Clearing restarts the image indices at 0, so each stored index matches the order of add
    // calls.
    m_imageList->clear();
    for (auto item = m_listLanguage.begin(); item != m_listLanguage.end();) {
        if (item->Flag.isEmpty()) {
            ++item;
            continue;
        }
        const IconFile::Reading flag = IconFile::read(HexToBytes(item->Flag, HexStop::NonHexDigit), "ico");
        if (!flag.refusal.isEmpty()) {
            leaveOut(*item, QStringLiteral("its flag cannot be shown: %1.").arg(flag.refusal));
            // erase returns the next element, so this path skips the increment.
            item = m_listLanguage.erase(item);
            continue;
        }
        // Of several images the one of the wanted size, else the first.
        item->ImageIndex = m_imageList->add(IconFile::imageOfSize(flag.images, size));
        ++item;
    }
}

void TQZDLocalizer::LogRequestedKey(const QString &Section, const QString &Value)
{
    // One line per request, for example "Main|Caption", and only in development mode.
    KeyLog::appendLine(workModeFolder(), requestedKeysLog, Section + u'|' + Value);
}

void TQZDLocalizer::LogUntranslatedKey(const QString &Section, const QString &Value, const QString &language)
{
    // A key missing from both files logs two lines, one with the current language and one with the
    // default, even when no file is open.
    KeyLog::appendLine(workModeFolder(), untranslatedKeysLog, Section + u' ' + Value + u' ' + language);
}

QString TQZDLocalizer::GetValue(const QString &Section, const QString &Value)
{
    if (m_mode == wtDevelopment)
        LogRequestedKey(Section, Value);

    if (m_currentFile) {
        if (std::optional<QString> text = m_currentFile->value(Section, Value))
            return *text;
    }
    LogUntranslatedKey(Section, Value, m_currentLanguage);

    if (m_defaultFile) {
        if (std::optional<QString> text = m_defaultFile->value(Section, Value))
            return *text;
    }
    LogUntranslatedKey(Section, Value, m_defaultLanguage);
    return untranslated;
}

QString TQZDLocalizer::GetValueEx2(const QString &SectionValue)
{
    if (SectionValue.isEmpty())
        return untranslated;
    // Splits at the first dot: "Main.Caption.Text" gives section "Main" and entry "Caption.Text".
    // Without a dot, the section is empty.
    const qsizetype dot = SectionValue.indexOf(u'.');
    if (dot < 0)
        return GetValue(QString(), SectionValue);
    return GetValue(SectionValue.left(dot), SectionValue.mid(dot + 1));
}

QString TQZDLocalizer::GetValueEx(const QString &SectionValue, bool FirstInUpCase)
{
    if (SectionValue.isEmpty())
        return untranslated;
    // The fallback word is case-changed too. With FirstInUpCase false, a miss yields
    // "untranslated", whereas an empty key yields "Untranslated" unchanged.
    QString text = GetValueEx2(SectionValue);
    if (!text.isEmpty())
        text[0] = FirstInUpCase ? text.at(0).toUpper() : text.at(0).toLower();
    return text;
}

void TQZDLocalizer::checkIndex(int index) const
{
    // With 3 languages, index 3 throws "There is no language at position 3 (the list holds 3)."
    if (index < 0 || index >= Count())
        throw TessaranError(QStringLiteral("There is no language at position %1 (the list holds %2).")
                                .arg(index).arg(Count()));
}

TLangItem TQZDLocalizer::GetItem(int index) const
{
    checkIndex(index);
    return m_listLanguage.at(index);
}

QString TQZDLocalizer::GetLangByIndex(int value) const
{
    checkIndex(value);
    return m_listLanguage.at(value).FileName;
}

QString TQZDLocalizer::LanguageDescription(int index)
{
    checkIndex(index);
    return expandMask(LangMask(), m_listLanguage.at(index));
}

bool TQZDLocalizer::LaunchGen()
{
    QString toolFolder = ReadLocalizerSetting(QStringLiteral("LocalizerAppPath"));
    if (toolFolder.isEmpty())
        return false;
    // An unset registry value returns false before any process is started.
    toolFolder = QDir::cleanPath(toolFolder.replace(u'\\', u'/'));

    QProcess tool;
    tool.setProgram(toolFolder + QStringLiteral("/QZDLocalizer"));
    // The argument is "/GEN:" followed by the requested-keys log path.
    tool.setArguments({QStringLiteral("/GEN:") + KeyLog::locate(workModeFolder(), requestedKeysLog)});
    tool.setWorkingDirectory(toolFolder);
    // The tool's output appears on this program's console.
    tool.setProcessChannelMode(QProcess::ForwardedChannels);
    tool.start();
    if (!tool.waitForStarted(-1))
        return false;
    // This blocks the calling thread without a time limit. The tool's exit code is not checked, so
    // any started run returns true.
    tool.waitForFinished(-1);
    return true;
}
