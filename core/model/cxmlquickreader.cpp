#include "cxmlquickreader_p.h"

#include <cstring>

namespace XmlQuickReader {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameStart(char c)
{
    const char lower = char(c | 0x20);
    return (lower >= 'a' && lower <= 'z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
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

// Strict UTF-8 of one to three bytes, without control characters other than white space and
// without the non-characters Qt's parser gives a meaning of its own (U+FFFE, U+FFFF).
bool knownText(const char *data, int size)
{
    const auto *b = reinterpret_cast<const uchar *>(data);
    const uchar *const end = b + size;
    while (b < end) {
        const uchar c = *b;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return false;
            ++b;
            continue;
        }
        const auto continuation = [end](const uchar *at) { return at < end && (*at & 0xC0) == 0x80; };
        if (c >= 0xC2 && c <= 0xDF) {
            if (!continuation(b + 1))
                return false;
            b += 2;
            continue;
        }
        if (c < 0xE0 || c > 0xEF || !continuation(b + 1) || !continuation(b + 2))
            return false;
        const uint code = (uint(c & 0x0F) << 12) | (uint(b[1] & 0x3F) << 6) | uint(b[2] & 0x3F);
        if (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF) || (code >= 0xFDD0 && code <= 0xFDEF)
            || code >= 0xFFFE)
            return false;
        b += 3;
    }
    return true;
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
        return knownText(m_p, int(m_end - m_p)) && prolog() && rootElement() && epilog();
    }

private:
    bool startsWith(const char *text, int size) const
    {
        return m_end - m_p >= size && std::memcmp(m_p, text, size_t(size)) == 0;
    }

    bool skipSpace()
    {
        const char *const from = m_p;
        while (m_p < m_end && isSpace(*m_p))
            ++m_p;
        return m_p != from;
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
        while (m_p < m_end && isNameChar(*m_p))
            ++m_p;
        return Span{from, int(m_p - from)};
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
        for (;;) {
            q = static_cast<const char *>(std::memchr(q, '-', size_t(m_end - q)));
            if (!q || q + 1 == m_end)
                return false;
            if (q[1] == '-') {
                if (q + 2 == m_end || q[2] != '>')
                    return false;
                m_p = q + 3;
                return true;
            }
            ++q;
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
        while (m_p < m_end && *m_p != quote) {
            if (*m_p == '<')
                return false;
            if (*m_p == '&') {
                char16_t character = 0;
                const int length = reference(m_p, m_end, &character);
                if (length == 0)
                    return false;
                attribute->plain = false;
                m_p += length;
                continue;
            }
            ++m_p;
        }
        if (m_p == m_end)
            return false;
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
            Attribute attribute;
            attribute.name = name();
            // Namespace declarations and other reserved names are left to Qt's parser.
            if (attribute.name.size >= 3 && attribute.name.latin1().left(3).compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
                return false;
            if (!equalsSign() || !attributeValue(&attribute))
                return false;
            m_attributes.append(attribute);
        }
    }

    // Character data up to the next markup: references of the known kinds, no "]]>".
    bool text()
    {
        while (m_p < m_end) {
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
            if (c == ']' && startsWith("]]>", 3))
                return false;
            ++m_p;
        }
        return false;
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
