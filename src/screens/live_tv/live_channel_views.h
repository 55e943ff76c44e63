#pragma once

// The parts of the live channel page (PlayerSelection) that only draw: the header of a match or
// a channel, the description, the two buttons of the right panel, and the full-window dialog that
// holds the clear-key web player.

#include "model/json_map.h"
#include "model/live_tv_model.h"
#include "screens/title/title_control.h"

#include <QPointer>
#include <QWidget>

class ImageView;
class QLabel;
class QTimer;

// Every focusable control answers "focusLook": true exactly while it is drawn as the focused
// one. The live pages' own controls draw their look from a selection key, so they say it here.
namespace LiveFocusLook {
inline constexpr const char *kProperty = "focusLook";
inline void set(QWidget *control, bool drawnFocused)
{
    control->setProperty(kProperty, drawnFocused);
}
} // namespace LiveFocusLook
class QScrollArea;
class QVariantAnimation;

// A match: the league, the two teams either side of the "VS" badge, the banner badge; a
// channel: its logo (a broken-image sign when it cannot be loaded) beside its title and badge.
class LiveDetailHeader : public QWidget
{
    Q_OBJECT
public:
    explicit LiveDetailHeader(QWidget *parent = nullptr);

    void setDetail(const LiveTvModel &detail, qreal windowWidth);
    bool isMatch() const { return m_match; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    QRectF panelRect() const;
    QRectF logoRect(bool home) const;

    LiveTvModel m_detail;
    bool m_match = false;
    qreal m_w = 1280;
    ImageView *m_logo = nullptr;
    ImageView *m_homeLogo = nullptr;
    ImageView *m_awayLogo = nullptr;
    QLabel *m_title = nullptr;
};

// The description: focusable, scrolled by the page (Up to the top, Down by 100), passing the
// arrow keys on so the focus can move as well.
class LiveDescription : public QWidget
{
    Q_OBJECT
public:
    explicit LiveDescription(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    QScrollArea *scrollArea() const { return m_scroll; }
    // The offset the description is heading for.
    int targetOffset() const;
    void scrollUp();
    void scrollDown();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void animateTo(int offset);

    QScrollArea *m_scroll = nullptr;
    QLabel *m_label = nullptr;
    QVariantAnimation *m_animation = nullptr;
};

// "Premium Link" (accent fill and black text when selected, else a faint fill and accent text)
// and "Live Link (Update)" (green, with the refresh sign; a white ring while it has the focus).
class LivePanelButton : public TitleControl
{
    Q_OBJECT
public:
    enum class Kind { Premium, Refresh };
    explicit LivePanelButton(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
};

// The web-view dialog: the window's size, its back button at the top left over the clear-key
// player. Escape, Back, Select or Enter on the back button and a click on it close it; closing
// destroys the player and, with it, its page server. The player comes from the web player module;
// when that cannot be opened, the dialog stays empty and the "Error" dialog says why.
// - The back button is drawn as the selection only while it holds the focus. Down or Right
//   from it gives the focus to the player, whose page's key control plays and pauses; Up or Left
//   there comes back to the button.
// - It never leaves the member on a spinner: a player error, or no frame 15 s after the page
//   loaded, says "This stream cannot be played (error N)." and gives the back button the focus;
//   a web view that cannot start says so in the same place.
class LiveWebPlayerDialog : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString selectionKey READ selectionKey)
public:
    LiveWebPlayerDialog(const QString &streamUrl, const JsonMap &clearKeys, const QString &referer,
                        const QString &userAgent, const QString &pinnedCertificateFile, QWidget *parent = nullptr);

    // The clear-key player ("ClearKeyWebPlayer"), or an empty widget when it could not be made.
    QWidget *player() const { return m_player; }
    TitleControl *backButton() const { return m_back; }
    // What the dialog says over the player, hidden while there is nothing to say.
    QLabel *messageLabel() const { return m_message; }
    const QString &selectionKey() const { return m_key; }
    void close();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private Q_SLOTS:
    void onPlayerFailed(const QString &code);

private:
    void setKey(const QString &key);
    void showMessage(const QString &text);

    TitleControl *m_back = nullptr;
    QWidget *m_player = nullptr;
    QLabel *m_message = nullptr;
    QString m_key;
};
