#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

class AppStores;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The layout the update and maintenance pages share: a centred app-bar title over the wave
// background, and a scrollable column with a picture, a heading, a message, an optional notice
// and the button that opens the downloads page. Neither page has a way back or onward.
class NoticePage : public QWidget
{
    Q_OBJECT
public:
    struct Content
    {
        QString appBarTitle;
        QString picture; // asset path
        int pictureSize = 0;
        QString heading;
        QString message;
        QString notice; // empty: no notice line
        QString buttonLabel; // what the download button shows
    };

    NoticePage(AppStores &stores, const Content &content, QWidget *parent = nullptr);

    AppStores &stores() const { return m_stores; }
    // Opens the configured downloads page in the default browser.
    void openDownloadsPage();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateScrollBar();

    AppStores &m_stores;
    QWidget *m_body = nullptr;
    QWidget *m_background = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_button = nullptr;
};

// The download button's look: the dashboard search style, an accent outline while focused.
class DownloadButton : public QPushButton
{
    Q_OBJECT
public:
    explicit DownloadButton(const QString &label, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
};
