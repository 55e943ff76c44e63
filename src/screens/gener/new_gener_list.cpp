/*
 * Builds the genre chip page from its table row.
 */
#include "screens/gener/new_gener_list.h"

NewGenerList::NewGenerList(AppStores &stores, QWidget *parent)
    : ChipPage(stores, ChipPageTable::genre(), parent)
{
}
