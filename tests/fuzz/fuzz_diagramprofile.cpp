// Diagram-profile bytes through the profile reader, then whatever it accepts through the
// writer and the reader again: nothing may crash or leak, and the item settings and the
// ranges a profile carries must come back unchanged.
#include "cdiagramprofile.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString Device = QStringLiteral("DT4620");
const QString PabVersion = QStringLiteral("1.02");

// Only the three settings are written back.
SelectedItemsMap written(const SelectedItemsMap &items)
{
    SelectedItemsMap result;
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        QHash<QString, QString> settings;
        for (const char *key : {"visibility", "color", "axis"}) {
            if (it.value().contains(QLatin1String(key)))
                settings.insert(QLatin1String(key), it.value().value(QLatin1String(key)));
        }
        result.insert(it.key(), settings);
    }
    return result;
}

// The lenient reader lets characters through that XML cannot carry (a NUL, say); a profile
// holding them cannot be written back, which only the item texts can cause.
bool xmlCharacters(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u < 0x20 && u != 0x9 && u != 0xA && u != 0xD) || u == 0xFFFE || u == 0xFFFF || c.isSurrogate())
            return false;
    }
    return true;
}

bool writable(const SelectedItemsMap &items)
{
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (!xmlCharacters(it.key()))
            return false;
        for (const QString &value : it.value()) {
            if (!xmlCharacters(value))
                return false;
        }
    }
    return true;
}

bool sameRange(const CDiagramProfile::Range &a, const CDiagramProfile::Range &b)
{
    return a.valid == b.valid && (!a.valid || (a.minimum == b.minimum && a.maximum == b.maximum));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static int argc = 1;
    static char name[] = "fuzz_diagramprofile";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QString message;
    const CDiagramProfile profile = CDiagramProfile::fromXml(bytes, QStringLiteral("input.dgx"), Device, PabVersion,
                                                             &message);
    if (!profile.isValid()) {
        if (message.isEmpty() || !profile.selectedItems().isEmpty())
            abort();
        return 0;
    }
    // A range left out is written as an empty one, which the reader leaves out again.
    const auto range = [](const CDiagramProfile::Range &r) {
        return r.valid ? qMakePair(r.minimum, r.maximum) : qMakePair(0.0, 0.0);
    };
    const QByteArray again = CDiagramProfile::toXml(Device, PabVersion, range(profile.axisY1()),
                                                    range(profile.axisY2()), profile.selectedItems());
    const CDiagramProfile reread = CDiagramProfile::fromXml(again, QStringLiteral("again.dgx"), Device, PabVersion,
                                                            &message);
    if (!writable(profile.selectedItems()))
        return 0;
    if (!reread.isValid() || reread.selectedItems() != written(profile.selectedItems())
        || !sameRange(reread.axisY1(), profile.axisY1()) || !sameRange(reread.axisY2(), profile.axisY2()))
        abort();
    return 0;
}
