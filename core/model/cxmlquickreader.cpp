#include "cxmlquickreader_p.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace XmlQuickReader {

namespace {

constexpr bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr bool isNameStart(char c)
{
    const char lower = char(c | 0x20);
    return (lower >= 'a' && lower <= 'z') || c == '_';
}

constexpr bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Byte classes of the scanning loops: each stops at the bytes it must look at.
enum : uchar {
    NameByte = 1,
    TextStop = 2, // '<', '&', ']'
    ValueStop = 4, // '<', '&', quotes
    CommentStop = 8, // '-'
    Unusual = 16, // control characters other than white space, and every byte of a multi-byte character
};

struct ByteClasses
{
    uchar of[256] = {};
};

constexpr ByteClasses makeByteClasses()
{
    ByteClasses table;
    for (int c = 0; c < 256; ++c) {
        uchar flags = 0;
        if (isNameChar(char(c)))
            flags |= NameByte;
        if (c == '<' || c == '&' || c == ']')
            flags |= TextStop;
        if (c == '<' || c == '&' || c == '"' || c == '\'')
            flags |= ValueStop;
        if (c == '-')
            flags |= CommentStop;
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c >= 0x80)
            flags |= Unusual;
        table.of[c] = flags;
    }
    return table;
}

constexpr ByteClasses Classes = makeByteClasses();

uchar classOf(char c)
{
    return Classes.of[uchar(c)];
}

// Qt's parser keeps the low 16 bits of a character reference, so only characters that fit
// and that XML allows are taken here.
bool allowedReference(uint value)
{
    return value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF)
           || (value >= 0xE000 && value <= 0xFFFD);
}

int digitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (!hex)
        return -1;
    const char lower = char(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The length of the reference at p (which points at '&'), with the character it stands for;
// 0 when it is not one of the predefined or a plain numeric reference.
int reference(const char *p, const char *end, char16_t *character)
{
    const char *q = p + 1;
    if (q < end && *q == '#') {
        ++q;
        const bool hex = q < end && *q == 'x';
        if (hex)
            ++q;
        uint value = 0;
        int digits = 0;
        for (; q < end && *q != ';'; ++q) {
            const int digit = digitValue(*q, hex);
            if (digit < 0 || ++digits > 7)
                return 0;
            value = value * (hex ? 16 : 10) + uint(digit);
        }
        if (q == end || digits == 0 || !allowedReference(value))
            return 0;
        *character = char16_t(value);
        return int(q + 1 - p);
    }
    struct Predefined
    {
        const char *name;
        int size;
        char16_t character;
    };
    static const Predefined predefined[] = {
        {"lt;", 3, u'<'}, {"gt;", 3, u'>'}, {"amp;", 4, u'&'}, {"apos;", 5, u'\''}, {"quot;", 5, u'"'},
    };
    for (const Predefined &entity : predefined) {
        if (end - q >= entity.size && std::memcmp(q, entity.name, size_t(entity.size)) == 0) {
            *character = entity.character;
            return 1 + entity.size;
        }
    }
    return 0;
}

// The length of the character at p when it is one Qt's parser reads as this reader does:
// ASCII other than control characters (white space aside), or strict UTF-8 of two or three
// bytes without the non-characters Qt's parser gives a meaning of its own (U+FFFE, U+FFFF);
// 0 for anything else.
int knownCharacter(const char *p, const char *end)
{
    const auto *b = reinterpret_cast<const uchar *>(p);
    const uchar c = b[0];
    if (c < 0x80)
        return (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') ? 1 : 0;
    const auto *const last = reinterpret_cast<const uchar *>(end);
    const auto continuation = [last](const uchar *at) { return at < last && (*at & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF)
        return continuation(b + 1) ? 2 : 0;
    if (c < 0xE0 || c > 0xEF || !continuation(b + 1) || !continuation(b + 2))
        return 0;
    const uint code = (uint(c & 0x0F) << 12) | (uint(b[1] & 0x3F) << 6) | uint(b[2] & 0x3F);
    if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF) || (code >= 0xFDD0 && code <= 0xFDEF) || code >= 0xFFFE)
        return 0;
    return 3;
}

class Scanner
{
public:
    Scanner(const QByteArray &xml, Visitor *visitor)
        : m_p(xml.constData())
        , m_end(xml.constData() + xml.size())
        , m_visitor(visitor)
    {
    }

    bool run()
    {
        return prolog() && rootElement() && epilog();
    }

private:
    bool startsWith(const char *text, int size) const
    {
        return m_end - m_p >= size && std::memcmp(m_p, text, size_t(size)) == 0;
    }

    // Moves on to the next byte of one of the stop classes (or the end), past the known
    // characters on the way; false at a character this reader does not know. Sixteen bytes
    // are looked at in one go where SSE2 is there: runs are short, and a branch per byte
    // costs more than the bytes.
    template<uchar Stops, char A, char B = A, char C = A, char D = A>
    bool skipTo()
    {
        // A local cursor: the compiler cannot keep the member in a register across byte loads.
        const char *p = m_p;
        for (;;) {
#ifdef __SSE2__
            while (m_end - p >= 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
                // Signed: below 0x20 are the control characters and every byte from 0x80 on.
                const __m128i low = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
                const __m128i space = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
                                                                _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                                                   _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
                const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(A)),
                                                                _mm_cmpeq_epi8(v, _mm_set1_epi8(B))),
                                                   _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(C)),
                                                                _mm_cmpeq_epi8(v, _mm_set1_epi8(D))));
                const int mask = _mm_movemask_epi8(_mm_or_si128(stops, _mm_andnot_si128(space, low)));
                if (mask != 0) {
                    p += __builtin_ctz(uint(mask));
                    break;
                }
                p += 16;
            }
#endif
            while (p < m_end && !(classOf(*p) & (Stops | Unusual)))
                ++p;
            m_p = p;
            if (p == m_end || !(classOf(*p) & Unusual))
                return true;
            const int length = knownCharacter(p, m_end);
            if (length == 0)
                return false;
            p += length;
        }
    }

    bool skipSpace()
    {
        const char *const from = m_p;
        const char *p = from;
        while (p < m_end && isSpace(*p))
            ++p;
        m_p = p;
        return p != from;
    }

    bool expect(char c)
    {
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }

    Span name()
    {
        const char *const from = m_p;
        const char *p = from;
#ifdef __SSE2__
        while (m_end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            const auto within = [](const __m128i &x, char first, char last) {
                return _mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(char(first - 1))),
                                     _mm_cmplt_epi8(x, _mm_set1_epi8(char(last + 1))));
            };
            const __m128i letter = within(_mm_or_si128(v, _mm_set1_epi8(0x20)), 'a', 'z');
            const __m128i other = _mm_or_si128(_mm_or_si128(within(v, '0', '9'), _mm_cmpeq_epi8(v, _mm_set1_epi8('_'))),
                                               within(v, '-', '.'));
            const int outside = ~_mm_movemask_epi8(_mm_or_si128(letter, other)) & 0xFFFF;
            if (outside != 0) {
                p += __builtin_ctz(uint(outside));
                m_p = p;
                return Span{from, int(p - from)};
            }
            p += 16;
        }
#endif
        while (p < m_end && (classOf(*p) & NameByte))
            ++p;
        m_p = p;
        return Span{from, int(p - from)};
    }

    // A quoted value without references, as the XML declaration has them.
    bool plainQuoted(Span *value)
    {
        Attribute attribute;
        if (!attributeValue(&attribute) || !attribute.plain)
            return false;
        *value = attribute.value;
        return true;
    }

    bool equalsSign()
    {
        skipSpace();
        if (!expect('='))
            return false;
        skipSpace();
        return true;
    }

    bool pseudoAttribute(const char *key, int size, Span *value)
    {
        if (!startsWith(key, size))
            return false;
        m_p += size;
        return equalsSign() && plainQuoted(value);
    }

    // Version 1.0, then optionally the encoding UTF-8 and a standalone answer.
    bool declaration()
    {
        m_p += 5;
        skipSpace();
        Span value;
        if (!pseudoAttribute("version", 7, &value) || value.latin1() != QLatin1String("1.0"))
            return false;
        bool encoding = false;
        bool standalone = false;
        for (;;) {
            const bool space = skipSpace();
            if (startsWith("?>", 2)) {
                m_p += 2;
                return true;
            }
            if (!space)
                return false;
            if (!encoding && !standalone && pseudoAttribute("encoding", 8, &value)) {
                if (value.latin1().compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0)
                    return false;
                encoding = true;
            } else if (!standalone && pseudoAttribute("standalone", 10, &value)) {
                if (value.latin1() != QLatin1String("yes") && value.latin1() != QLatin1String("no"))
                    return false;
                standalone = true;
            } else {
                return false;
            }
        }
    }

    // A comment whose text neither starts with '-' nor holds "--"; an empty one too.
    bool comment()
    {
        const char *q = m_p + 4;
        if (m_end - q >= 3 && std::memcmp(q, "-->", 3) == 0) {
            m_p = q + 3;
            return true;
        }
        if (q < m_end && *q == '-')
            return false;
        m_p = q;
        for (;;) {
            if (!skipTo<CommentStop, '-'>() || m_end - m_p < 2)
                return false;
            if (m_p[1] == '-') {
                if (m_end - m_p < 3 || m_p[2] != '>')
                    return false;
                m_p += 3;
                return true;
            }
            ++m_p;
        }
    }

    // White space and comments, up to the root element.
    bool prolog()
    {
        if (startsWith("<?xml", 5) && m_end - m_p > 5 && isSpace(m_p[5]) && !declaration())
            return false;
        for (;;) {
            skipSpace();
            if (startsWith("<!--", 4)) {
                if (!comment())
                    return false;
                continue;
            }
            return m_end - m_p > 1 && *m_p == '<' && isNameStart(m_p[1]);
        }
    }

    bool epilog()
    {
        for (;;) {
            skipSpace();
            if (m_p == m_end)
                return true;
            if (!startsWith("<!--", 4) || !comment())
                return false;
        }
    }

    bool attributeValue(Attribute *attribute)
    {
        if (m_p == m_end || (*m_p != '"' && *m_p != '\''))
            return false;
        const char quote = *m_p++;
        const char *const from = m_p;
        for (;;) {
            if (!skipTo<ValueStop, '<', '&', '"', '\''>() || m_p == m_end || *m_p == '<')
                return false;
            if (*m_p == quote)
                break;
            if (*m_p == '&') {
                char16_t character = 0;
                const int length = reference(m_p, m_end, &character);
                if (length == 0)
                    return false;
                attribute->plain = false;
                m_p += length;
            } else {
                ++m_p;
            }
        }
        attribute->value = Span{from, int(m_p - from)};
        ++m_p;
        return true;
    }

    // The attributes and the end of a start tag; m_p stands behind the element name.
    bool startTagRest(bool *empty)
    {
        m_attributes.clear();
        for (;;) {
            if (m_p == m_end)
                return false;
            if (*m_p == '>') {
                ++m_p;
                *empty = false;
                return true;
            }
            if (*m_p == '/') {
                ++m_p;
                *empty = true;
                return expect('>');
            }
            if (!skipSpace())
                return false;
            if (m_p == m_end || *m_p == '>' || *m_p == '/')
                continue;
            if (!isNameStart(*m_p))
                return false;
            // Filled in place: a copy of the finished attribute stalls on its mixed-size fields.
            m_attributes.append(Attribute());
            Attribute &attribute = m_attributes.last();
            attribute.name = name();
            // Namespace declarations and other reserved names are left to Qt's parser.
            const char *const n = attribute.name.data;
            if (attribute.name.size >= 3 && (n[0] | 0x20) == 'x' && (n[1] | 0x20) == 'm' && (n[2] | 0x20) == 'l')
                return false;
            if (!equalsSign() || !attributeValue(&attribute))
                return false;
        }
    }

    // Character data up to the next markup: references of the known kinds, no "]]>".
    bool text()
    {
        for (;;) {
            if (!skipTo<TextStop, '<', '&', ']'>() || m_p == m_end)
                return false;
            const char c = *m_p;
            if (c == '<')
                return true;
            if (c == '&') {
                char16_t character = 0;
                const int length = reference(m_p, m_end, &character);
                if (length == 0)
                    return false;
                m_p += length;
                continue;
            }
            if (startsWith("]]>", 3))
                return false;
            ++m_p;
        }
    }

    bool rootElement()
    {
        QVarLengthArray<Span, 32> open;
        for (;;) {
            if (m_end - m_p < 2)
                return false;
            if (m_p[1] == '/') {
                m_p += 2;
                const Span closing = name();
                if (open.isEmpty() || closing.latin1() != open.last().latin1())
                    return false;
                skipSpace();
                if (!expect('>'))
                    return false;
                open.removeLast();
                if (m_visitor)
                    m_visitor->endElement();
                if (open.isEmpty())
                    return true;
            } else if (isNameStart(m_p[1])) {
                ++m_p;
                const Span element = name();
                bool empty = false;
                if (!startTagRest(&empty))
                    return false;
                if (m_visitor)
                    m_visitor->startElement(element, m_attributes);
                if (empty) {
                    if (m_visitor)
                        m_visitor->endElement();
                    if (open.isEmpty())
                        return true;
                } else {
                    open.append(element);
                }
            } else if (startsWith("<!--", 4)) {
                if (!comment())
                    return false;
            } else {
                return false;
            }
            if (!text())
                return false;
        }
    }

    const char *m_p;
    const char *const m_end;
    Visitor *const m_visitor;
    Attributes m_attributes;
};

} // namespace

bool read(const QByteArray &xml, Visitor *visitor)
{
    return Scanner(xml, visitor).run();
}

QString attributeValue(const Attribute &attribute)
{
    if (attribute.plain)
        return QString::fromUtf8(attribute.value.data, attribute.value.size);
    QString value;
    value.reserve(attribute.value.size);
    const char *p = attribute.value.data;
    const char *const end = p + attribute.value.size;
    while (p < end) {
        const char *amp = static_cast<const char *>(std::memchr(p, '&', size_t(end - p)));
        const char *const stop = amp ? amp : end;
        value += QString::fromUtf8(p, int(stop - p));
        if (!amp)
            break;
        // The reader checked every reference before it reported the attribute.
        char16_t character = 0;
        p = amp + reference(amp, end, &character);
        value += QChar(character);
    }
    return value;
}

} // namespace XmlQuickReader
