/*
 * Checks how CTlv reads tag memory into type-length-value blocks and writes blocks back to bytes.
 * Fixed byte strings pin down each direction separately, and a round trip then joins the two. The
 * cases gather around the length field, which takes one byte up to 254 and the mark FF plus two
 * bytes from 255 on, and around input that ends too early. One test also passes an NDEF message
 * through a block and compares it after reading.
 */
#include "cndefmessage.h"
#include "cndefrecord.h"
#include "ctlv.h"

#include <QtTest>

// Lets CTlv, and with it QList<CTlv>, travel through QTest columns and QFETCH. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(CTlv)

namespace {

QByteArray hex(const char *text)
{
    // fromHex() skips characters that are no hex digits, so the strings may use spaces between
    // bytes.
    return QByteArray::fromHex(text);
}

// Gives 1, 8, 15 and so on, wrapping at 256. As 7 is odd, 256 bytes pass before the pattern
// repeats, so a shifted or shortened value does not compare equal by chance.
QByteArray filled(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + 1);
    return bytes;
}

CTlv ndef(const QByteArray &value)
{
    return CTlv(CTlv::NdefMessageTlv, value);
}

const CTlv Null = CTlv::createNullTlv();
const CTlv Terminator = CTlv::createTerminatorTlv();

} // namespace

class TestCTlv : public QObject
{
    Q_OBJECT

private slots:
    void fromByteArray_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QList<CTlv>>("blocks");
        // E1, 40, 40 and 01 each give one NULL block and move reading on by a single byte. Then 03
        // 03 takes the next three bytes as its value, FE ends the reading, and the two zeros after
        // it yield nothing.
        QTest::newRow("tag memory") << hex("E1 40 40 01 03 03 D0 00 00 FE 00 00")
                                    << QList<CTlv>{Null, Null, Null, Null, ndef(hex("D0 00 00")),
                                                   Terminator};
        // The length bytes are big-endian: 01 2C is 1 * 256 + 44 = 300.
        QTest::newRow("3-byte length") << hex("03 FF 01 2C") + filled(300)
                                       << QList<CTlv>{ndef(filled(300))};
        QTest::newRow("3-byte length of 255") << hex("03 FF 00 FF") + filled(255) + hex("FE")
                                              << QList<CTlv>{ndef(filled(255)), Terminator};
        // Only one byte follows the mark, too few for a long length. 03 FF then counts as an empty
        // NDEF block, and reading goes on with the 00 behind it.
        QTest::newRow("long mark without length") << hex("03 FF 00")
                                                  << QList<CTlv>{ndef(QByteArray()), Null};
        // The 3-byte form needs more than its two length bytes behind the mark.
        QTest::newRow("long mark with two bytes") << hex("03 FF 00 00")
                                                  << QList<CTlv>{ndef(QByteArray()), Null, Null};
        // Five bytes are announced and two are there: no shortened block is returned, and reading
        // stops. The next row shows that blocks read earlier are kept.
        QTest::newRow("value does not fit") << hex("03 05 AA BB") << QList<CTlv>();
        QTest::newRow("value does not fit after blocks") << hex("00 03 05 AA BB")
                                                         << QList<CTlv>{Null};
        // A 03 with no length byte behind it gives no block.
        QTest::newRow("final 03") << hex("00 03") << QList<CTlv>{Null};
        QTest::newRow("empty") << QByteArray() << QList<CTlv>();
        QTest::newRow("empty NDEF block") << hex("03 00 FE") << QList<CTlv>{ndef(QByteArray()),
                                                                            Terminator};
        QTest::newRow("two NDEF blocks") << hex("03 01 AA 03 02 BB CC FE")
                                         << QList<CTlv>{ndef(hex("AA")), ndef(hex("BB CC")),
                                                        Terminator};
        QTest::newRow("nothing after terminator") << hex("FE 03 01 AA") << QList<CTlv>{Terminator};
        QTest::newRow("without terminator") << hex("03 01 AA") << QList<CTlv>{ndef(hex("AA"))};
    }
    void fromByteArray()
    {
        QFETCH(QByteArray, data);
        QFETCH(QList<CTlv>, blocks);
        QCOMPARE(CTlv::fromByteArray(data, 0), blocks);
    }

    void offsets_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QList<CTlv>>("blocks");
        // Offset 4 is the index of the first 03 in the memory used below, so the four bytes that
        // otherwise read as NULL blocks are left out.
        QTest::newRow("skips the capability container") << 4 << QList<CTlv>{ndef(hex("D0 00 00")),
                                                                            Terminator};
        QTest::newRow("last byte") << 11 << QList<CTlv>{Null};
        // The memory has 12 bytes, so 11 is the last valid offset and 12 is already the end.
        QTest::newRow("at the end") << 12 << QList<CTlv>();
        QTest::newRow("beyond the end") << 100 << QList<CTlv>();
        // A negative offset gives an empty list; it is not treated as 0.
        QTest::newRow("negative") << -1 << QList<CTlv>();
        QTest::newRow("very negative") << std::numeric_limits<int>::min() << QList<CTlv>();
        // At the largest int, adding anything to the offset before the range check would overflow.
        QTest::newRow("very large") << std::numeric_limits<int>::max() << QList<CTlv>();
    }
    void offsets()
    {
        QFETCH(int, offset);
        QFETCH(QList<CTlv>, blocks);
        QCOMPARE(CTlv::fromByteArray(hex("E1 40 40 01 03 03 D0 00 00 FE 00 00"), offset), blocks);
    }

    void toByteArray_data()
    {
        QTest::addColumn<CTlv>("block");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("size");
        QTest::newRow("NULL") << Null << hex("00") << 1;
        QTest::newRow("terminator") << Terminator << hex("FE") << 1;
        QTest::newRow("empty value") << ndef(QByteArray()) << hex("03 00") << 2;
        // 254 is the longest value with a one-byte length, as FF is the mark: 2 + 254 = 256 bytes.
        QTest::newRow("254 bytes") << ndef(filled(254)) << hex("03 FE") << 256;
        // From here the head has four bytes, type, mark and two for the length: 4 + 255 = 259.
        QTest::newRow("255 bytes") << ndef(filled(255)) << hex("03 FF 00 FF") << 259;
        QTest::newRow("300 bytes") << ndef(filled(300)) << hex("03 FF 01 2C") << 304;
        QTest::newRow("65535 bytes") << ndef(filled(65535)) << hex("03 FF FF FF") << 65539;
        // Writing accepts other types, but reading does not give them back: the tag memory row
        // above turns a byte 01 into a NULL block.
        QTest::newRow("other type") << CTlv(0x01, hex("AA")) << hex("01 01") << 3;
    }
    void toByteArray()
    {
        QFETCH(CTlv, block);
        QFETCH(QByteArray, head);
        QFETCH(int, size);
        const QByteArray bytes = block.toByteArray();
        QCOMPARE(bytes.size(), size);
        QCOMPARE(bytes.left(head.size()), head);
        // Everything after the head must be the value, so a head longer than expected fails here.
        QCOMPARE(bytes.mid(head.size()), block.value());
    }

    // The length field has 16 bits: a longer value is not coded with a wrapped length.
    void tooLongValueIsRefused()
    {
        // 65536 in 16 bits would wrap to 0 and announce an empty block. length() still reports the
        // real size; only the coding is refused, with an empty result.
        const CTlv block = ndef(filled(65536));
        QCOMPARE(block.length(), 65536);
        QVERIFY(block.toByteArray().isEmpty());
    }

    void blocksWithoutValue_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("NULL") << 0x00 << hex("00");
        QTest::newRow("terminator") << 0xFE << hex("FE");
    }
    void blocksWithoutValue()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, bytes);
        // The three bytes passed in are dropped, because these two types have neither a length nor
        // a value.
        const CTlv block(static_cast<unsigned char>(type), QByteArray("abc"));
        QCOMPARE(block.length(), 0);
        QVERIFY(block.value().isEmpty());
        QCOMPARE(block.toByteArray(), bytes);
        QCOMPARE(int(block.type()), type);
    }

    void ndefMessageBlock()
    {
        const CNdefMessage message(CNdefRecord::createUriRecord(QStringLiteral("http://www.a")));
        const CTlv block = CTlv::createNdefMessageTlv(message);
        QCOMPARE(int(block.type()), 0x03);
        QCOMPARE(block.toByteArray(), hex("03 06 D1 01 02 55 01 61"));
        const QList<CTlv> read = CTlv::fromByteArray(block.toByteArray() + hex("FE"), 0);
        QCOMPARE(read.size(), 2);
        QCOMPARE(CNdefMessage::fromByteArray(read.at(0).value(), 0), message);
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("size");
        // The sizes lie on both sides of the change from 254 to 255 and end at the longest value
        // that can be coded.
        for (int size : {0, 1, 2, 253, 254, 255, 256, 1000, 65535})
            QTest::addRow("%d bytes", size) << size;
    }
    void roundTrip()
    {
        QFETCH(int, size);
        // The blocks behind the sized one act as a check on position: a length that is off by one
        // would make reading resume in the wrong place and change them.
        const QList<CTlv> blocks{Null, ndef(filled(size)), ndef(hex("D0 00 00")), Null, Terminator};
        QByteArray bytes;
        for (const CTlv &block : blocks)
            bytes.append(block.toByteArray());
        QCOMPARE(CTlv::fromByteArray(bytes, 0), blocks);
    }
};

QTEST_GUILESS_MAIN(TestCTlv)
#include "tst_ctlv.moc"
