#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

// The legend of a chart, above it: each line's colour and label, in rows that wrap where the
// width runs out, so that every line keeps a readable name however many the chart shows. An
// entry shows its line's full name on hovering.
class CChartLegend : public QWidget
{
    Q_OBJECT

public:
    struct Entry
    {
        QString label;
        QString name;
        QColor color;
    };

    explicit CChartLegend(QWidget *parent = nullptr);

    void setEntries(const QList<Entry> &entries);
    // The entry widgets in legend order; each carries its line's full name as tooltip.
    QList<QWidget *> entryWidgets() const { return m_entries; }
    // The text an entry shows: its label, shortened only where a row of its own is too narrow.
    static QString shownText(const QWidget *entry);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Where each entry goes in a legend of that width.
    QList<QRect> layoutFor(int width) const;
    void placeEntries();

    QList<QWidget *> m_entries;
};
