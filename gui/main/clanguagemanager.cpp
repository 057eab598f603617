/*
 * Keeps two tables keyed by a language's display name, one to the program's own .qm file and one
 * to Qt's base translation in the resources, and swaps the installed pair of translators on
 * request. The constructor fills both tables; setLanguage and the lookups only read them. The
 * translators belong to the manager until the next switch or its destruction.
 */
#include "clanguagemanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTranslator>

CLanguageManager::CLanguageManager()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/languages/");
    // The mask takes exactly two characters: lang_de.qm fits, lang_en_US.qm does not.
    const QStringList files = QDir(folder).entryList({QStringLiteral("lang_??.qm")}, QDir::Files, QDir::Name);
    QHash<QString, QString> codes;
    for (const QString &fileName : files) {
        const QString path = folder + fileName;
        if (!QFile::exists(path))
            continue;
        QTranslator translator;
        (void)translator.load(path);
        // The display name is the file's own translation of "Sprache"; a file that fails to load
        // yields an empty name and is skipped.
        const QString name = translator.translate("A", "Sprache");
        if (name.isEmpty())
            continue;
        m_languageFiles.insert(name, path);
        QString code = fileName;
        code.remove(QRegularExpression(QStringLiteral("lang_"))).remove(QRegularExpression(QStringLiteral(".qm")));
        codes.insert(name, code);
    }
    for (auto it = codes.cbegin(); it != codes.cend(); ++it)
        m_qtBaseFiles.insert(it.key(), QStringLiteral(":/translations/qtbase_%1.qm").arg(it.value()));
}

CLanguageManager::~CLanguageManager()
{
    // The program keeps its manager to the end; a test that deletes one takes its texts back.
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator);
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator);
    delete m_translator;
    delete m_qtTranslator;
}

void CLanguageManager::setLanguage(const QString &language)
{
    // An unknown name leaves the installed translators in place.
    const auto file = m_languageFiles.constFind(language);
    if (language.isEmpty() || file == m_languageFiles.cend())
        return;
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        m_translator = nullptr;
    }
    if (m_qtTranslator) {
        QCoreApplication::removeTranslator(m_qtTranslator);
        delete m_qtTranslator;
        m_qtTranslator = nullptr;
    }
    // Installed last, the application translation is consulted before Qt's own.
    m_qtTranslator = new QTranslator;
    // Without a Qt file the language still switches; the unloaded translator is kept but not
    // installed.
    if (m_qtTranslator->load(m_qtBaseFiles.value(language)))
        QCoreApplication::installTranslator(m_qtTranslator);
    m_translator = new QTranslator;
    if (m_translator->load(file.value()))
        QCoreApplication::installTranslator(m_translator);
}

QStringList CLanguageManager::languageNames() const
{
    return m_languageFiles.keys();
}

const QHash<QString, QString> &CLanguageManager::languageFiles() const
{
    return m_languageFiles;
}

QString CLanguageManager::languageForCode(const QString &code) const
{
    // The leading slash makes the whole file name count: "de" needs a path ending in
    // "/lang_de.qm".
    const QString path = QStringLiteral("/lang_%1.qm").arg(code);
    for (auto it = m_languageFiles.cbegin(); it != m_languageFiles.cend(); ++it) {
        if (it.value().endsWith(path))
            return it.key();
    }
    return QString();
}
