#pragma once

// A quick one-pass reader for the common form of description files: UTF-8 without a byte
// order mark, an optional XML declaration, elements and attributes with ASCII names, comments
// and the predefined and numeric character references. It checks well-formedness itself.
// It answers only where it is sure that Qt's parser reads the same bytes the same way; on
// anything else (other encodings, DOCTYPE, CDATA, processing instructions, names outside ASCII,
// any error) it gives up, and the caller reads the bytes with Qt's parser instead.

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <QVarLengthArray>

namespace XmlQuickReader {

// Bytes inside the document given to read.
struct Span
{
    const char *data = nullptr;
    int size = 0;

    QLatin1String latin1() const { return QLatin1String(data, size); }
};

struct Attribute
{
    Span name;
    // Between the quotes, references not yet resolved.
    Span value;
    // No reference in the value: it is its own UTF-8 text.
    bool plain = true;
};

using Attributes = QVarLengthArray<Attribute, 16>;

class Visitor
{
public:
    virtual void startElement(const Span &name, const Attributes &attributes) = 0;
    virtual void endElement() = 0;

protected:
    ~Visitor() = default;
};

// True when the bytes are of the known form and well-formed, every element reported to the
// visitor; false when the reader is not sure of them, and what the visitor saw is to be
// dropped. The visitor may be null when only the answer counts.
bool read(const QByteArray &xml, Visitor *visitor);

// The value of an attribute reported by read(), as Qt's parser gives it: no white-space
// normalisation, references resolved.
QString attributeValue(const Attribute &attribute);

} // namespace XmlQuickReader
