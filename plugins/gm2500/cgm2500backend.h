#pragma once

#include "cpluginbackend.h"

#include <QList>

class QWidget;

// Loads the GM2500's factory defaults into its parameters, or saves the parameters of the
// parameter page as its factory defaults, with the maker's function codes 0x54 and 0x4C
// around the core's parameter read and write.
class CGM2500Backend : public CPluginBackend
{
    Q_OBJECT

public:
    explicit CGM2500Backend(QObject *dataBackend);

    void connectItems() override;

signals:
    void readParameter();
    void writeParameter();
    // The protocol master's acknowledgement and refusal of a write, relayed.
    void ack();
    void nack();
    // Either of the two; ends an answer wait.
    void answered();

public slots:
    // Both return when their sequence is done; a press while one runs is ignored.
    void loadFactoryDefaults();
    void saveFactoryDefaults();

private slots:
    void writeRequestsBuilt(QList<CRequest> requests);
    void refused();

private:
    enum class EAnswer { Acknowledged, Failed, Released };

    void send(quint8 functionCode, quint16 address, const QByteArray &data);
    EAnswer awaitAnswer();
    bool pause(int ms);
    // Shows the warning; false when this backend was released meanwhile.
    bool warn(QWidget *parent, const QString &text);

    int m_writeRequests = 0;
    bool m_refused = false;
    bool m_busy = false;
};
