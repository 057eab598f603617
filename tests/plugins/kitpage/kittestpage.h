#pragma once

#include "cbasewidget.h"

class CButtonBar;

// A plug-in page on the plug-in's own copy of the kit: a bar with a cyclic read button.
class KitTestPage : public CBaseWidget
{
    Q_OBJECT

public:
    explicit KitTestPage(QWidget *parent = nullptr);

private:
    CButtonBar *m_bar;
};
