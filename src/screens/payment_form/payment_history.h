#pragma once

#include "model/account_models.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class AppProvider;
class AppStores;
class ImageView;
class PullToRefresh;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class RemoteFocusContainer;
class PaymentBackButton;

// One entry of the payment history: the screenshot as a thumbnail, the record's id, the package,
// the amount, the platform and the review status in its colour. Outlined in the accent colour
// while it is the page's selection. It never takes the focus itself: the remote-control
// container around it does.
class PaymentHistoryCard : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int kHeight = 121;
    static constexpr int kThumbnailWidth = 77;

    explicit PaymentHistoryCard(const PaymentInfoData &entry, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected = false;
};

// The member's payment reports in the order the server sends them. Opening the page asks for the
// history again and shows what AppProvider already holds until the answer replaces it; pulling the
// list down past its top asks again. Select, Enter or a click on a card opens its details with the
// entry as it was at that moment. The page opens with nothing highlighted: the page itself holds
// the focus, and Down (or Up) goes to the first card (or the back control).
class PaymentHistory : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentHistory(AppStores &stores, QWidget *parent = nullptr);
    ~PaymentHistory() override;

    // "backbtn", a card's index as text, or empty.
    QString selectionKey() const { return m_selectionKey; }
    QList<PaymentHistoryCard *> cards() const;
    PullToRefresh *pullToRefresh() const { return m_pull; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    AppProvider &app() const;
    void rebuild();
    void setSelectionKey(const QString &key);
    void openDetail(int index);

    AppStores &m_stores;
    QString m_selectionKey;
    PaymentBackButton *m_back = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QList<QPointer<RemoteFocusContainer>> m_cards;
    PullToRefresh *m_pull = nullptr;
};
