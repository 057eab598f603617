#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QStringList>
#include <QtGlobal>

#include <memory>

// Qt's model tester on a model, its findings collected instead of failing at once. Only one
// check is active at a time: it owns the message handler while it lives.
class ModelCheck
{
public:
    explicit ModelCheck(QAbstractItemModel *model)
    {
        active = this;
        previous = qInstallMessageHandler(&ModelCheck::handle);
        tester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~ModelCheck()
    {
        tester.reset();
        qInstallMessageHandler(previous);
        active = nullptr;
    }
    ModelCheck(const ModelCheck &) = delete;
    ModelCheck &operator=(const ModelCheck &) = delete;

    // Findings other than the tolerated ones. The tree model announces value changes with
    // invalid indexes on purpose (views repaint everything); the tester flags each of them.
    QStringList failures(bool tolerateInvalidDataChanged = false) const
    {
        QStringList left;
        for (const QString &finding : findings) {
            if (!(tolerateInvalidDataChanged && finding.contains(QLatin1String("FAIL! topLeft.isValid()"))))
                left.append(finding);
        }
        return left;
    }
    int tolerated() const { return findings.size() - failures(true).size(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (active && context.category && qstrcmp(context.category, "qt.modeltest") == 0) {
            active->findings.append(message);
            return;
        }
        if (active && active->previous)
            active->previous(type, context, message);
    }

    static inline ModelCheck *active = nullptr;
    QtMessageHandler previous = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;
    QStringList findings;
};
