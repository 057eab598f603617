/*
 * Runs the language manager against the languages folder beside the test program and checks the
 * application font. initTestCase() adds three copies of catalogues under new names to that folder,
 * scan() checks how the manager picks files by the language they name, and switches() follows a
 * change of language into Qt's own button texts and the application's strings. cleanupTestCase()
 * takes the copies away again.
 */
#include "applicationfont.h"
#include "clanguagemanager.h"
#include "guitest.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFontInfo>
#include <QPushButton>

class TestCLanguageManager : public QObject
{
    Q_OBJECT

private:
    QString m_folder;
    QStringList m_added;

    // QFile::copy() does not overwrite, so a copy left by an earlier run is removed first. m_added
    // gets the name after a successful copy, since QVERIFY returns on failure.
    void addFile(const QString &from, const QString &name)
    {
        const QString to = m_folder + name;
        QFile::remove(to);
        QVERIFY(QFile::copy(from, to));
        m_added << to;
    }

private slots:
    void initTestCase()
    {
        m_folder = QCoreApplication::applicationDirPath() + QStringLiteral("/languages/");
        // A catalogue without the language's name is no language file; of two files that
        // name the same language the later one counts.
        addFile(QStringLiteral(":/translations/qtbase_de.qm"), QStringLiteral("lang_zz.qm"));
        addFile(m_folder + QStringLiteral("lang_en.qm"), QStringLiteral("lang_zy.qm"));
        // lang_ab.qm sorts before lang_de.qm, so deutsch stays with lang_de.qm, while lang_zy.qm
        // replaces lang_en.qm for english.
        addFile(m_folder + QStringLiteral("lang_de.qm"), QStringLiteral("lang_ab.qm"));
    }

    void cleanupTestCase()
    {
        for (const QString &file : qAsConst(m_added))
            QFile::remove(file);
    }

    void scan()
    {
        CLanguageManager manager;
        QStringList names = manager.languageNames();
        names.sort();
        QCOMPARE(names, (QStringList{QStringLiteral("deutsch"), QStringLiteral("english")}));
        QCOMPARE(manager.languageFiles().value(QStringLiteral("deutsch")), m_folder + QStringLiteral("lang_de.qm"));
        QCOMPARE(manager.languageFiles().value(QStringLiteral("english")), m_folder + QStringLiteral("lang_zy.qm"));
        QCOMPARE(manager.languageForCode(QStringLiteral("de")), QStringLiteral("deutsch"));
        QCOMPARE(manager.languageForCode(QStringLiteral("fr")), QString());
    }

    void switches()
    {
        CLanguageManager manager;
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        QPushButton *cancel = box.button(QDialogButtonBox::Cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        // The context is passed by hand because the strings looked up belong to CLogWidget and not
        // to this class.
        const auto tr = [](const char *context, const char *text) {
            return QCoreApplication::translate(context, text);
        };

        manager.setLanguage(QStringLiteral("deutsch"));
        // The button takes its new text when the event loop delivers the language change, hence
        // the wait; the tr() lookups need none.
        QTRY_COMPARE(cancel->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(tr("CLogWidget", "Ausgabe speichern"), QStringLiteral("Ausgabe speichern"));
        QCOMPARE(tr("CLogWidget", "Could not open file '%1'!"), QStringLiteral("Datei '%1' konnte nicht geöffnet werden!"));

        manager.setLanguage(QStringLiteral("english"));
        QTRY_COMPARE(cancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(tr("CLogWidget", "Ausgabe speichern"), QStringLiteral("Save output"));

        // Unknown names change nothing.
        manager.setLanguage(QStringLiteral("Deutsch"));
        manager.setLanguage(QString());
        QCOMPARE(tr("CLogWidget", "Ausgabe speichern"), QStringLiteral("Save output"));

        manager.setLanguage(QStringLiteral("deutsch"));
        QTRY_COMPARE(cancel->text(), QStringLiteral("Abbrechen"));
    }

    void sevenSegmentFont()
    {
        const QString family = registerApplicationFont();
        QCOMPARE(family, QStringLiteral("DSEG7 Classic"));
        // QFontInfo gives the family in use, not the one asked for, so this proves that "7Segment"
        // leads to the registered font.
        QCOMPARE(QFontInfo(QFont(QStringLiteral("7Segment"))).family(), family);
    }
};

KELVARA_GUI_TEST_MAIN(TestCLanguageManager)
#include "tst_clanguagemanager.moc"
