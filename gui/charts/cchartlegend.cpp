/*
 * Shows the entries as child widgets that are placed by hand, without a QLayout. setEntries builds
 * them, and layoutFor computes their rectangles for a given width without moving anything. Both
 * heightForWidth and placeEntries use that one calculation, so the height reported to a parent
 * layout fits the rows really placed. The static casts rely on m_entries holding nothing but
 * LegendEntry widgets.
 */
#include "cchartlegend.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int SwatchSize = 10;
constexpr int SwatchGap = 5;
constexpr int EntryGap = 14;
constexpr int RowGap = 2;

// One line of the legend: a square of its colour and its label, cut with an ellipsis only
// when the legend is narrower than the whole label.
class LegendEntry : public QWidget
{
public:
    LegendEntry(const CChartLegend::Entry &entry, QWidget *parent)
        : QWidget(parent)
        , label(entry.label)
        , color(entry.color)
    {
        // The name is kept nowhere else: setEntries reads it back from the tooltip to compare.
        setToolTip(entry.name);
    }

    // The extra pixel gives the label some slack: 60 pixels of text make 76 in all, which leaves
    // shown() 61, so the label is not cut at full width.
    int fullWidth() const { return SwatchSize + SwatchGap + fontMetrics().horizontalAdvance(label) + 1; }
    QString shown() const
    {
        return fontMetrics().elidedText(label, Qt::ElideRight, width() - SwatchSize - SwatchGap);
    }

    QString label;
    QColor color;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect swatch(0, (height() - SwatchSize) / 2, SwatchSize, SwatchSize);
        painter.fillRect(swatch, color);
        painter.setPen(palette().color(QPalette::WindowText));
        // A one-pixel pen draws a rectangle one pixel larger each way than given, so the outline
        // is shrunk to stay on the swatch.
        painter.drawRect(swatch.adjusted(0, 0, -1, -1));
        const QRect text = rect().adjusted(SwatchSize + SwatchGap, 0, 0, 0);
        painter.drawText(text, int(Qt::AlignLeft | Qt::AlignVCenter), shown());
    }
};

int rowHeight(const QFontMetrics &metrics)
{
    return qMax(metrics.height(), SwatchSize) + RowGap;
}

} // namespace

CChartLegend::CChartLegend(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CChartLegend::setEntries(const QList<Entry> &entries)
{
    // An unchanged list keeps its widgets. Otherwise all are deleted, and pointers taken earlier
    // from entryWidgets() no longer hold.
    bool same = entries.size() == m_entries.size();
    for (int i = 0; same && i < entries.size(); ++i) {
        const auto *shown = static_cast<const LegendEntry *>(m_entries.at(i));
        same = shown->label == entries.at(i).label && shown->toolTip() == entries.at(i).name
               && shown->color == entries.at(i).color;
    }
    if (same)
        return;
    qDeleteAll(m_entries);
    m_entries.clear();
    for (const Entry &entry : entries) {
        auto *widget = new LegendEntry(entry, this);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        widget->show();
        m_entries.append(widget);
    }
    setVisible(!m_entries.isEmpty());
    updateGeometry();
    // Needed besides updateGeometry, since no resize event comes when the legend's size stays the
    // same.
    placeEntries();
}

QString CChartLegend::shownText(const QWidget *entry)
{
    const auto *line = dynamic_cast<const LegendEntry *>(entry);
    return line ? line->shown() : QString();
}

QList<QRect> CChartLegend::layoutFor(int width) const
{
    // Rows filled left to right, each row centred as the chart's own legend centres it.
    QList<QRect> places;
    const int height = rowHeight(fontMetrics());
    QList<QList<int>> rows{{}};
    QList<int> rowWidths{0};
    for (QWidget *widget : m_entries) {
        const int entryWidth = qMin(static_cast<LegendEntry *>(widget)->fullWidth(), qMax(1, width));
        // A reference into rowWidths, not to be used after the append below, which may move the
        // list's elements.
        int &used = rowWidths.last();
        // At width 200 with entries of 80, 90 and 60, the second makes 80 + 14 + 90 = 184 and
        // fits; the third would make 258 and opens a new row. The first row then starts at (200 -
        // 184) / 2 = 8.
        const int needed = used == 0 ? entryWidth : used + EntryGap + entryWidth;
        if (used > 0 && needed > width) {
            rows.append({entryWidth});
            rowWidths.append(entryWidth);
        } else {
            rows.last().append(entryWidth);
            used = needed;
        }
    }
    for (int row = 0; row < rows.size(); ++row) {
        int x = qMax(0, (width - rowWidths.at(row)) / 2);
        for (int entryWidth : rows.at(row)) {
            places.append(QRect(x, row * height, entryWidth, height - RowGap));
            x += entryWidth + EntryGap;
        }
    }
    return places;
}

int CChartLegend::heightForWidth(int width) const
{
    if (m_entries.isEmpty())
        return 0;
    const QList<QRect> places = layoutFor(width);
    // The last row's gap is left out: two rows of a 16-pixel font take 18 + 16 = 34.
    return places.last().bottom() + 1;
}

QSize CChartLegend::sizeHint() const
{
    int width = 0;
    for (QWidget *widget : m_entries)
        width += static_cast<LegendEntry *>(widget)->fullWidth() + EntryGap;
    return QSize(width, rowHeight(fontMetrics()));
}

// The minimum width of 0 lets the window become narrower than the labels, which are then
// shortened.
QSize CChartLegend::minimumSizeHint() const
{
    return QSize(0, m_entries.isEmpty() ? 0 : rowHeight(fontMetrics()) - RowGap);
}

void CChartLegend::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeEntries();
}

void CChartLegend::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        placeEntries();
    }
    QWidget::changeEvent(event);
}

void CChartLegend::placeEntries()
{
    const QList<QRect> places = layoutFor(width());
    for (int i = 0; i < m_entries.size() && i < places.size(); ++i)
        m_entries.at(i)->setGeometry(places.at(i));
}
