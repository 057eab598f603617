#pragma once

#include "ui_cpixmapwidget.h"

#include <QPixmap>
#include <QWidget>

// A picture that switches between an active and an inactive pixmap, like a lamp.
class CPixmapWidget : public QWidget
{
    Q_OBJECT

public:
    CPixmapWidget(const QPixmap &active, const QPixmap &inactive, QWidget *parent = nullptr);

    void setActivePixmap(const QPixmap &pixmap);
    void setInactivePixmap(const QPixmap &pixmap);
    void clearActivePixmap();
    void clearInactivePixmap();
    void clearPixmaps();

public slots:
    void setActive(bool state);

private:
    void showState();

    Ui::CPixmapWidget ui;
    bool m_active;
    QPixmap m_activePixmap;
    QPixmap m_inactivePixmap;
};
