#pragma once

#include "localization/ImageList.h"

#include "platform/IniDocument.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

// One language found in the language folder.
struct TLangItem
{
    QString Name;       // "LangName" of section "main": the language's own name
    QString NameLat;    // "lang": the name in Latin letters
    QString NameShort;  // "ShotLangName"
    QString FileName;   // the file name without ".lng": the language's identifier
    int ImageIndex = 0; // the flag's index in the flag image list
    QString Flag;       // "Flag": the flag icon as hexadecimal text
    int LangId = 0;     // "LangID"; -1 when missing or not a number
};

// Translates the user interface at run time from the language files ("*.lng",
// UTF-16) of one folder. Keeps the current and the default language in memory; a
// key ("Section.Entry") is looked up in the current language, then in the default
// one, and yields "Untranslated" when neither holds it. Misses are logged to
// "Untranslated.CFG", and in development mode every requested key to "lang.CFG",
// both in the work-mode folder, for the translators and the generator tool.
//
// Language changes are announced by the signal OnSetLanguage, emitted synchronously
// (direct connection) on every assignment of CurrentLanguage; its icon is the new
// language's flag, or empty when the language is unlisted or has no flag image.
class TQZDLocalizer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(TModeType Mode READ Mode WRITE setMode)
    Q_PROPERTY(QString FolderDevelopment READ FolderDevelopment WRITE setFolderDevelopment)
    Q_PROPERTY(QString FolderWorkMode READ FolderWorkMode WRITE setFolderWorkMode)
    Q_PROPERTY(QString DefaultLanguage READ DefaultLanguage WRITE setDefaultLanguage)
    Q_PROPERTY(QString CurrentLanguage READ CurrentLanguage WRITE setCurrentLanguage)
    Q_PROPERTY(ImageList *FlagsList READ FlagsList WRITE setFlagsList)
    Q_PROPERTY(QString Test READ Test)
    Q_PROPERTY(QString LangMask READ LangMask WRITE setLangMask)

public:
    enum TModeType { wtDevelopment, wtWorkMode };
    Q_ENUM(TModeType)

    // Starts in development mode with the development folder from the registry and
    // ".\langs\" as the work-mode folder; deletes "lang.CFG" and lists the languages.
    explicit TQZDLocalizer(QObject *owner = nullptr);
    ~TQZDLocalizer() override;

    int Count() const { return int(m_listLanguage.size()); }

    TModeType Mode() const { return m_mode; }
    // Nothing is reloaded.
    void setMode(TModeType mode) { m_mode = mode; }

    // The field, or the registry's "DevelopmentFolder" when the field is empty.
    QString FolderDevelopment() const;
    // Both folder setters reload the language list, also for an unchanged value.
    void setFolderDevelopment(const QString &folder);
    // Relative to the program folder when it begins with "." (".\langs\");
    // "\" and "/" both separate.
    QString FolderWorkMode();
    void setFolderWorkMode(const QString &folder);

    QString DefaultLanguage() const { return m_defaultLanguage; }
    // Reads that language's file as the default language. No signal.
    void setDefaultLanguage(const QString &language);

    QString CurrentLanguage() const { return m_currentLanguage; }
    // Reads that language's file (a missing file reads as empty) and emits
    // OnSetLanguage, also when the name is unchanged or unlisted.
    void setCurrentLanguage(const QString &language);

    ImageList *FlagsList() const { return m_imageList; }
    // Not owned. Assigning an image list rebuilds the flags.
    void setFlagsList(ImageList *list);

    QString Test() const { return QStringLiteral("03.02.2010"); }

    // The template of a language's description in a selector, with the
    // placeholders "%lngNameLat%", "%lngName%" and "%lngNameShrt%".
    QString LangMask();
    void setLangMask(const QString &mask) { m_languageMask = mask; }

    // The text of entry Value in section Section.
    QString GetValue(const QString &Section, const QString &Value);
    // The text of a dotted key with its first letter upper- or lower-cased.
    QString GetValueEx(const QString &SectionValue, bool FirstInUpCase);
    // The text of a dotted key, unchanged.
    QString GetValueEx2(const QString &SectionValue);

    // Positions run from 0 to Count() - 1; others throw TessaranError.
    TLangItem GetItem(int index) const;
    QString GetLangByIndex(int value) const;

    bool CurrentFileOpen() const { return m_currentFile != nullptr; }
    bool DefaultFileOpen() const { return m_defaultFile != nullptr; }
    // Full paths of the open files; empty when none is open.
    QString GetCurrentLangFile() const { return m_currentFilePath; }
    QString GetDefaultLangFile() const { return m_defaultFilePath; }

    // A language's text in a selector: LangMask with "%lngNameLat%", then "%lngName%",
    // then "%lngNameShrt%" replaced by its names. Positions as for GetItem.
    QString LanguageDescription(int index);

    // The language files left out of the list, each a sentence naming the file and why
    // (a file that cannot be read, a flag that is not an icon or lies beyond the bounds
    // of IconFile); each is also reported on stderr. Refilled with the list.
    QStringList LeftOut() const { return m_leftOut; }

    // Runs the generator tool "QZDLocalizer" from the registered folder
    // ("LocalizerAppPath") on the requested-keys log and waits until it ends.
    // Returns false when no tool is registered or it could not be started.
    bool LaunchGen();

signals:
    void OnSetLanguage(QObject *sender, QString language, QIcon icon);

private:
    void ReloadLanguages();
    void ReloadFlags();
    void leaveOut(const TLangItem &language, const QString &reason);
    void LogRequestedKey(const QString &Section, const QString &Value);
    void LogUntranslatedKey(const QString &Section, const QString &Value, const QString &language);

    // The folder the current mode reads languages from.
    QString languageFolder();
    // The work-mode folder, home of the key logs.
    QString workModeFolder();
    QString languageFilePath(const QString &language);
    void openLanguage(const QString &language, std::unique_ptr<IniDocument> &file, QString &filePath);
    void checkIndex(int index) const;

    TModeType m_mode = wtDevelopment;
    QString m_folderDevelopment;
    QString m_folderWorkMode;
    QPointer<ImageList> m_imageList;
    QString m_defaultLanguage;
    QString m_currentLanguage;
    QList<TLangItem> m_listLanguage;
    QStringList m_leftOut;
    std::unique_ptr<IniDocument> m_defaultFile;
    std::unique_ptr<IniDocument> m_currentFile;
    QString m_languageMask;
    QString m_defaultFilePath;
    QString m_currentFilePath;
};
