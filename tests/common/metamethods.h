#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaMethod>
#include <QMetaObject>
#include <QPair>
#include <QString>

using MethodList = QList<QPair<QByteArray, QMetaMethod::MethodType>>;

// Empty when every method is declared by the class itself, after the one before it in the
// list, with the given kind; otherwise what is wrong with the first that is not.
QString methodOrderProblem(const QMetaObject &meta, const MethodList &methods);
