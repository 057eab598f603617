#include "crc16.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Bitwise CRC-16/MODBUS, written apart from the table-driven one.
quint16 bitwiseModbusCrc(const QByteArray &bytes)
{
    quint16 crc = 0xFFFF;
    for (char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

quint16 swapped(quint16 v)
{
    return quint16((v << 8) | (v >> 8));
}

} // namespace

class TestCrc16 : public QObject
{
    Q_OBJECT

private slots:
    void knownValues_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("crc");
        QTest::newRow("check string") << QByteArray("123456789") << 0x374B;
        QTest::newRow("read request") << QByteArray::fromHex("010300000001") << 0x840A;
        QTest::newRow("empty") << QByteArray() << 0xFFFF;
    }
    void knownValues()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, crc);
        QCOMPARE(int(CRC16::calc_crc(bytes)), crc);
        QCOMPARE(int(CRC16::calc_crc(bytes.constData(), uint(bytes.size()))), crc);
    }

    // The frame carries the result most significant byte first: its high byte is the low
    // byte of the CRC-16/MODBUS value.
    void agreesWithBitwiseCrc()
    {
        QRandomGenerator random(4711);
        for (int round = 0; round < 500; ++round) {
            QByteArray bytes(int(random.bounded(600)), '\0');
            for (char &c : bytes)
                c = char(random.bounded(256));
            if (round % 5 == 0 && !bytes.isEmpty())
                bytes[int(random.bounded(bytes.size()))] = '\0';
            const quint16 expected = swapped(bitwiseModbusCrc(bytes));
            QCOMPARE(CRC16::calc_crc(bytes), expected);
            QCOMPARE(CRC16::calc_crc(bytes.constData(), uint(bytes.size())), expected);
        }
    }

    // Eight bytes at a time with the rest one by one: every length around the block size,
    // from every start offset, and a buffer of a description file's size.
    void agreesAtEveryLengthAndOffset()
    {
        QRandomGenerator random(815);
        QByteArray buffer(1 << 20, '\0');
        for (char &c : buffer)
            c = char(random.bounded(256));
        for (int offset = 0; offset < 8; ++offset) {
            for (int length = 0; length <= 40; ++length) {
                const QByteArray bytes = buffer.mid(offset, length);
                QCOMPARE(CRC16::calc_crc(buffer.constData() + offset, uint(length)), swapped(bitwiseModbusCrc(bytes)));
            }
        }
        QCOMPARE(CRC16::calc_crc(buffer), swapped(bitwiseModbusCrc(buffer)));
        QCOMPARE(CRC16::calc_crc(buffer.constData() + 3, uint(buffer.size() - 5)),
                 swapped(bitwiseModbusCrc(buffer.mid(3, buffer.size() - 5))));
    }

    void nulBytesCount()
    {
        const QByteArray bytes = QByteArray::fromHex("00000001");
        QCOMPARE(CRC16::calc_crc(bytes.constData(), 4), swapped(bitwiseModbusCrc(bytes)));
        QVERIFY(CRC16::calc_crc(bytes.constData(), 4) != CRC16::calc_crc(bytes.constData(), 3));
    }
};

QTEST_GUILESS_MAIN(TestCrc16)
#include "tst_crc16.moc"
