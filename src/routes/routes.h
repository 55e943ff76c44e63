#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <vector>

class AppStores;
class QWidget;

// A named screen: the builder makes a new screen each time the name is opened.
using RouteBuilder = std::function<QWidget *(AppStores &stores)>;

// What a page opened by name is built with (an e-mail address, a server message...).
using RouteArguments = QVariantMap;
using RouteBuilderWithArguments = std::function<QWidget *(AppStores &stores, const RouteArguments &arguments)>;

struct Route
{
    QString name;
    RouteBuilder builder;
    // Used instead of `builder` when set; it receives what the opener handed over.
    RouteBuilderWithArguments withArguments = {};
};

// Kept as a list, not a map: the order is the table's own.
using RouteTable = std::vector<Route>;

// The builder of `name`, or nullptr when the table has no such name.
const RouteBuilder *findRoute(const RouteTable &table, const QString &name);
