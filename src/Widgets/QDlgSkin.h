#pragma once

#include "Common/Export.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class PixmapButtonEx;
class QLabel;

struct _wantExtendImgInfo
{
    QSize size;
    QPoint origin;             ///< the split point
    QPixmap* source = nullptr; ///< borrowed
};

/// Base of the frameless dialogs that paint a stretched background picture under a centred title. It swallows every
/// key, Escape included. With a parent it is a window only once the derived class adds a window flag. GUI thread only.
class AMBREL_EXPORT QDlgSkin : public QDialog
{
    Q_OBJECT
public:
    explicit QDlgSkin(QWidget* parent = nullptr);

    /// Sizes read "width,height". An empty size keeps the present one; an empty minimum is the size itself.
    void InitSkinSetting(const char* format, const QString& background, const QString& size, const QString& minSize);

    void SetWinTitle(const QString& title);
    QString GetWinTitle() const;

    /// A title label, centred in the parent's title band.
    static QLabel* CreateLabel(QWidget* parent, const QString& text);
    /// A button whose states (normal, hover, pressed, disabled, highlighted) are five pieces of one picture.
    static PixmapButtonEx* CreateSkinBtn(QWidget* parent, const QPixmap& picture, const QRect (&rects)[5],
                                         const QString& text);
    /// A button at `rect` whose states are the pieces at `rect` of five pictures of the whole dialog.
    static PixmapButtonEx* CreateSkinBtn(QWidget* parent, const QRect& rect, const QPixmap (&pictures)[5],
                                         const QString& text);
    static void doPaintExtendImag(const _wantExtendImgInfo& info, QPixmap& out);

    using QDialog::exec;
    /// Runs the dialog centred on a screen; screen 0 leaves the placing to Qt.
    int exec(int screen);
    /// Shows the dialog, centred on a screen unless that is -1.
    void _Show(bool clearMoved, int screen);
    void _ShowMaximized(bool);
    void _SwitchNormal();
    bool _IsMaximized() const;
    /// The preferred size, cut to the screen but not below the minimum.
    QSize GetWndNatureSize() const;
    /// Maximises or restores.
    virtual void fnSwitchWndSize();

public slots:
    void OnSwitchSize();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    /// Chooses where the background is split for stretching; its centre by default.
    virtual void setExtendPicOrigin(QPoint& origin);
    /// The background as loaded; null without one.
    const QPixmap& BackgroundSource() const;

    void GetCenterPosition(QPoint& position) const;
    /// Where _SwitchNormal returns to.
    void setLastGeometry(const QRect& geometry);
    /// Roundness runs from 0 to 99.
    void setRoundMask(int xRnd, int yRnd);
    /// Whether dragging the dialog moves `target`, which is usually the dialog itself.
    void setWndMoveable(QWidget* target, bool on);

private:
    static QSize StringToSize(const QString& text);
    /// Takes the picture from the skin's cache, which decodes each file once; false, with `out` null, when there
    /// is none.
    static bool LoadBkImage(const QString& path, QPixmap& out, const char* format);
    void CentreOnScreen(int screen);
    bool CanDrag() const;

    QPixmap m_source; ///< shares its pixels with the skin's picture cache
    QPixmap m_background;
    QSize m_preferredSize;
    QSize m_minimumSize;
    QLabel* m_title = nullptr;

    bool m_maximized = false;
    std::optional<QPoint> m_normalPosition;
    QSize m_normalSize;

    bool m_moveable = false;
    QPointer<QWidget> m_moveTarget;
    std::optional<QPoint> m_dragOffset; ///< set while dragging
};
