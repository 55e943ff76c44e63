#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class RemoteFocusContainer;

// The top of a pushed listing as one widget: the optional invisible focus stop (10 high) and
// the header row with the back button and the page title. The back button is a remote-control
// focus container: Select and Enter close the page, as does a click; every other key event it
// receives while focused makes it the page's selection.
class PushedHeader : public QWidget
{
    Q_OBJECT
public:
    PushedHeader(const QString &title, bool topFocusStop, QWidget *parent = nullptr);

    RemoteFocusContainer *backButton() const { return m_back; }
    // Null on pages without the stop.
    RemoteFocusContainer *topFocusStop() const { return m_topStop; }
    QLabel *titleLabel() const { return m_title; }

    // Drawn at 1.2 while the page's selection key is "backbtn", else at 0.9.
    void setBackSelected(bool selected);
    bool isBackSelected() const { return m_backSelected; }
    qreal backScale() const { return m_backSelected ? 1.2 : 0.9; }

    // Whether a key has been pressed on the header's controls: until then a focus they hold is
    // only the one the page was opened with.
    bool wasKeyed() const { return m_keyed; }

    // Select, Enter or a click on the back button.
    std::function<void(bool byKey)> onBack;
    // A key event reached the back button while it held the focus.
    std::function<void()> onBackKey;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class BackFace;
    RemoteFocusContainer *m_topStop = nullptr;
    RemoteFocusContainer *m_back = nullptr;
    BackFace *m_face = nullptr;
    QLabel *m_title = nullptr;
    bool m_backSelected = false;
    bool m_keyed = false;
};
