#pragma once

#include "cpluginbackend.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

class CCycleWatch;
class CItem;
class QTimer;

// Keeps the DT4170/DT4190 parameters consistent with each other (pressure unit and its
// factor, limit units and ranges, visibility by curve, the support-point table, creep-flow
// cut-off, key items by device type) and mirrors the device's live display.
class CDT4170Backend : public CPluginBackend
{
    Q_OBJECT

public:
    explicit CDT4170Backend(QObject *dataBackend);

    void connectItems() override;
    void frontWired() override;

signals:
    void displayText(QString text);
    void displayLed(int state);
    void displayType(int type);
    // The device refused a display read, or left the display unanswered for 10 s: the
    // front's cyclic read stops.
    void displayFailed();

public slots:
    void cyclicTimeout();

private slots:
    void setDeviceType();
    void setDisplay();
    void setCurrentFactor();
    void setStuetpunkteMode(QVariant value);
    void setUnits();
    void setUnits(QVariant value);
    void setVisibility();
    void setVisibility(QVariant value);
    void setStuetzpunktVisibility(QVariant value);
    void setSchleichVisibility();
    void setGrenzwertLimits();
    void setSchleichLimits();
    void recalcValues();
    void recalcStuetzpunkte();
    void messbereichChanged();
    void reorganizeUnits();
    void decodeData(QByteArray data);
    void requestFailed(CRequest request);
    void requestRefused(CRequest request);
    // The unit item's new value: its text for the limits, and by the value's origin their
    // numbers (the user's choice, a parameter file's) or, for a read, nothing yet.
    void unitChanged(QVariant value);

private:
    // The untranslated entry of a list item found by pattern; empty when missing.
    QString entryOf(const QString &pattern) const;
    // Value of the item as a double, 0 when missing or not a number.
    double number(const QString &pattern) const;
    // Divides the five limits' ranges (and values) by the old factor, takes the new
    // factor and multiplies by it.
    void convertLimits(bool withValues);

    QTimer *displayTimer = nullptr;
    QTimer *watchdogTimer = nullptr;
    double currentFactor = 1.0;
    QByteArray displayBuffer;
    bool displayPhase = false;
    // Told of every display answer.
    CCycleWatch *displayWatch = nullptr;
};
