#pragma once

#include "Common/Export.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class CGuideBar;
struct CBottomGuideForm;

/// One step of a quick wizard.
struct tagGuideBtn
{
    int nStep = 0; ///< the steps of a list of n are numbered 1 to n
    QString strName;
};

/// The "Quick Wizard" tab at the right edge of a host screen. It can be dragged up and down that edge; a click
/// replaces it by a bar of step buttons that slides in from the edge. Both keep their place relative to the
/// parent's height when it is resized. A child of the host's widget, not a window. GUI thread only.
class AMBREL_EXPORT CBottomGuide : public QWidget
{
    Q_OBJECT
public:
    CBottomGuide(const QList<tagGuideBtn>& steps, QWidget* parent);
    /// Destroys the bar too.
    ~CBottomGuide() override;

    /// Marks the step for the next time the bar is shown; slides a shown bar out.
    void setCurStep(int step);
    /// Kept for hosts; they have no effect.
    void setGuideBar();
    void showAnimation(bool);

signals:
    /// The tab was clicked, not dragged.
    void sgnClickedGuideWgt();
    /// For the host's use; the tab never emits it.
    void SignalAnimationFinished();
    /// The user picked a step.
    void sgnStepBtnClicked(int step);

protected slots:
    void onCloseBtnClicked();
    void onGuideWgtClicked();
    void onGuideBarHideClicked();

protected:
    void initWgt();
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateWgtPos();

    std::unique_ptr<CBottomGuideForm> m_form;
    /// Made with the tab's parent, which may destroy it first.
    QPointer<CGuideBar> m_bar;
    QPoint m_startPosition;
    QPoint m_pressPosition;
    bool m_pressed = false;
    int m_currentStep = 0;
    int m_parentHeight = 0;
    QList<tagGuideBtn> m_steps;
};
