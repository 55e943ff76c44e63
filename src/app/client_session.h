#pragma once

#include "app/client_module.h"

#include <QObject>

#include <memory>

class DeepLinkSource;
class SingleInstance;
class StartUp;

// What the client module runs for the life of the program: the single-instance decision, then
// the start-up sequence on the window (the executable's, when it drew the first frame).
class ClientSession : public QObject
{
    Q_OBJECT
public:
    explicit ClientSession(ClientStart &start);
    ~ClientSession() override;

private:
    void begin();
    void keepFirstFrame();

    std::unique_ptr<MainWindow> m_window;
    QString m_snapshotPath;
    QByteArray m_snapshotKey;
    std::unique_ptr<DeepLinkSource> m_links;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<StartUp> m_startUp;
};
