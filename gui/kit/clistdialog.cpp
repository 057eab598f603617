/*
 * Passes captions, entries and the selection straight to the form's widgets, which hold all of the
 * dialog's state.
 */
#include "clistdialog.h"

CListDialog::CListDialog(QWidget *parent)
    : QDialog(parent)
{
    ui.setupUi(this);
}

void CListDialog::setText(const QString &text)
{
    ui.label_desription->setText(text);
}

void CListDialog::addItems(const QStringList &items)
{
    ui.combobox_items->addItems(items);
}

void CListDialog::setCurrentText(const QString &text)
{
    // No match gives -1, which is raised to 0; in an empty box that still selects nothing.
    const int index = ui.combobox_items->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui.combobox_items->setCurrentIndex(qMax(index, 0));
}

void CListDialog::setCurrentIndex(int index)
{
    ui.combobox_items->setCurrentIndex(index);
}

QString CListDialog::currentText() const
{
    return ui.combobox_items->currentText();
}
