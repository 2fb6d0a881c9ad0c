#pragma once

#include "Common/Export.h"

#include <QList>
#include <QMap>
#include <QObject>

class QAbstractButton;
class QWidget;

/// Lays the option buttons of one container out as sections that open and close: a checked button shows its panel
/// right below it, closed sections are parted by thin separators, and a blank filler ends the stack. Every click of
/// a registered button lays the container out again. GUI thread only.
///
/// The screen owns the buttons, panels and container; this makes and deletes only its separators and its filler.
class AMBREL_EXPORT OptionWidgetManage : public QObject
{
    Q_OBJECT

public:
    explicit OptionWidgetManage(QObject* parent = nullptr);

    /// -1 for a null argument, a button without a parent widget or whose parent has no layout, or one already
    /// registered. The first button's parent becomes the container. Registering alone lays nothing out.
    int AddPair(QAbstractButton* button, QWidget* panel);
    void Reset();

protected slots:
    void OnReset();

private:
    QMap<QAbstractButton*, QWidget*> m_mapPanel;
    QList<QAbstractButton*> m_listButton;
    bool m_bSeparator = true;
    QWidget* m_pContainer = nullptr;
};
