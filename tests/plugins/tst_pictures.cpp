#include "testenv.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

// The placeholder generator, run as the build runs it.
class TestPictures : public QObject
{
    Q_OBJECT

private:
    int draw(const QByteArray &table, const QStringList &files, QTemporaryDir *dir)
    {
        const QString path = dir->filePath("pictures.txt");
        if (!TestEnv::writeFile(path, table))
            return -1;
        return TestEnv::run(QStringLiteral(KELVARA_PICTURES), QStringList{path, dir->filePath("out")} + files);
    }

private slots:
    void placeholder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(draw("# comment\nDT 4170;dt4170_front.png;520;480;60,300,24 120,300,24 180,300,24\n"
                      "Other;other.png;40;30;\n",
                      {"dt4170_front.png"}, &dir),
                 0);
        QVERIFY(!QFile::exists(dir.filePath("out/other.png")));
        const QImage image(dir.filePath("out/dt4170_front.png"));
        QCOMPARE(image.size(), QSize(520, 480));
        // Light fill inside a darker frame.
        const QColor fill = image.pixelColor(20, 20);
        QVERIFY(fill.lightness() > 200);
        QVERIFY(image.pixelColor(0, 0).lightness() < fill.lightness());
        QVERIFY(image.pixelColor(519, 240).lightness() < fill.lightness());
        // Each LED in a flat colour of its own.
        const QColor a = image.pixelColor(72, 312), b = image.pixelColor(132, 312), c = image.pixelColor(192, 312);
        QVERIFY(a != fill && b != fill && c != fill);
        QVERIFY(a != b && b != c && a != c);
        // A background picture: its label in the lower left corner, the middle left free for
        // the front's widgets.
        const auto darkIn = [&image](const QRect &r) {
            int dark = 0;
            for (int x = r.left(); x <= r.right(); ++x) {
                for (int y = r.top(); y <= r.bottom(); ++y)
                    dark += image.pixelColor(x, y).lightness() < 100;
            }
            return dark;
        };
        QVERIFY(darkIn(QRect(0, 400, 260, 70)) > 100);
        QCOMPARE(darkIn(QRect(20, 100, 480, 180)), 0);
    }

    // Two devices may name the same file: the device chosen draws its own row only.
    void sharedFileName()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(draw("A B;led.png;12;12;\nC;led.png;20;30;\n", {"--device=C", "led.png"}, &dir), 0);
        QCOMPARE(QImage(dir.filePath("out/led.png")).size(), QSize(20, 30));
        QCOMPARE(draw("A B;led.png;12;12;\nC;led.png;20;30;\n", {"--device=A B", "led.png"}, &dir), 0);
        QCOMPARE(QImage(dir.filePath("out/led.png")).size(), QSize(12, 12));
    }

    // An LED may name its own colour: drawn in it, with a dark rim that shows a white LED
    // on the light fill.
    void ledColour()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QCOMPARE(draw("DT 4170;led.png;62;45;4,9,26,#ffd800 32,9,26,#ffffff\n", {}, &dir), 0);
        const QImage image(dir.filePath("out/led.png"));
        QCOMPARE(image.size(), QSize(62, 45));
        QCOMPARE(image.pixelColor(10, 22), QColor("#ffd800"));
        QCOMPARE(image.pixelColor(52, 22), QColor("#ffffff"));
        int rim = 255;
        for (int x = 54; x < 62; ++x)
            rim = qMin(rim, image.pixelColor(x, 22).lightness());
        QVERIFY2(rim < 160, qPrintable(QString::number(rim)));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("name not in the table") << QByteArray("A;a.png;10;10;\n") << QStringList{"b.png"};
        QTest::newRow("too few fields") << QByteArray("A;a.png;10\n") << QStringList();
        QTest::newRow("no size") << QByteArray("A;a.png;0;10;\n") << QStringList();
        QTest::newRow("bad LED") << QByteArray("A;a.png;10;10;1,2\n") << QStringList();
        QTest::newRow("file of another device") << QByteArray("A;a.png;10;10;\n") << QStringList{"--device=B", "a.png"};
        QTest::newRow("bad LED colour") << QByteArray("A;a.png;10;10;1,2,3,#notacolour\n") << QStringList();
    }

    void refusals()
    {
        QFETCH(QByteArray, table);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(draw(table, files, &dir) != 0);
    }
};

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
