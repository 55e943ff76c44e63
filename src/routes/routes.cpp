/*
 * Linear scan in table order; with duplicate names the first wins.
 */
#include "routes/routes.h"

const RouteBuilder *findRoute(const RouteTable &table, const QString &name)
{
    for (const Route &route : table) {
        if (route.name == name)
            return &route.builder;
    }
    return nullptr;
}
