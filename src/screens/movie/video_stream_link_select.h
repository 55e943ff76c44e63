#pragma once

#include "model/movie_info.h"

#include <QString>
#include <QWidget>

class AppStores;
class LinkRowList;
class QLabel;
class RoundBackButton;

// The stream links of one movie: its header on the left over the blurred poster, and on the
// right one row per link ("S1 : 1080p, HD"), under the subscription message when the member's
// premium has expired (every link stays listed and playable: the server decides what plays).
// Choosing a row opens the player on its decrypted address; a link that cannot be played
// leaves the page as it is with a short message. The selection key is "backbtn" or the
// chosen row's index.
class VideoStreamLinkSelect : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString selectionKey READ selectionKey)
public:
    VideoStreamLinkSelect(AppStores &stores, MovieInfo movieInfo, QWidget *parent = nullptr);

    const MovieInfo &movieInfo() const { return m_movieInfo; }
    const QString &selectionKey() const { return m_key; }
    LinkRowList *linkRows() const { return m_rows; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setKey(const QString &key);
    // The parts that read the stores, drawn again on every change of the selection.
    void refresh();
    void choose(int index);
    void closePage();

    AppStores &m_stores;
    MovieInfo m_movieInfo;
    QString m_key = QStringLiteral("0");
    QWidget *m_left = nullptr;
    QWidget *m_right = nullptr;
    RoundBackButton *m_back = nullptr;
    QWidget *m_header = nullptr;
    QLabel *m_notice = nullptr;
    QLabel *m_message = nullptr;
    LinkRowList *m_rows = nullptr;
    bool m_focusedFirstRow = false;
};
