/*
 * Compares a class's method table with an expected list in one pass over the list, by meta-object
 * index.
 */
#include "metamethods.h"

QString methodOrderProblem(const QMetaObject &meta, const MethodList &methods)
{
    // Starts just below the class's own first index, so an inherited method fails the comparison,
    // as does an unknown one at -1.
    int previous = meta.methodOffset() - 1;
    for (const auto &method : methods) {
        const int index = meta.indexOfMethod(method.first.constData());
        const QString name = QString::fromLatin1(method.first);
        if (index <= previous)
            return name + QStringLiteral(" is missing or out of order");
        if (meta.method(index).methodType() != method.second)
            return name + QStringLiteral(" is of another kind");
        previous = index;
    }
    return QString();
}
