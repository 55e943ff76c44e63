#pragma once

#include <QString>

#include <functional>
#include <vector>

class AppStores;
class QWidget;

// A named screen: the builder makes a new screen each time the name is opened.
using RouteBuilder = std::function<QWidget *(AppStores &stores)>;

struct Route
{
    QString name;
    RouteBuilder builder;
};

// Kept as a list, not a map: the order is the table's own.
using RouteTable = std::vector<Route>;

// The thirteen named screens of the application.
RouteTable mainRoutes();

// The builder of `name`, or nullptr when the table has no such name.
const RouteBuilder *findRoute(const RouteTable &table, const QString &name);
