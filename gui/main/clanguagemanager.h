#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

class QTranslator;

// Finds the language files beside the program once and switches the application between
// them: the file's own translation plus Qt's translation of its standard texts.
class CLanguageManager
{
public:
    CLanguageManager();
    ~CLanguageManager();
    CLanguageManager(const CLanguageManager &) = delete;
    CLanguageManager &operator=(const CLanguageManager &) = delete;

    void setLanguage(const QString &language);
    QStringList languageNames() const;
    const QHash<QString, QString> &languageFiles() const;
    // The display name of the language file whose code is the given one ("de"), else empty.
    QString languageForCode(const QString &code) const;

private:
    QHash<QString, QString> m_languageFiles;
    QHash<QString, QString> m_qtBaseFiles;
    QTranslator *m_translator = nullptr;
    QTranslator *m_qtTranslator = nullptr;
};
