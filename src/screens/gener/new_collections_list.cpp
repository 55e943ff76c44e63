/*
 * Builds the collections chip page from its table row.
 */
#include "screens/gener/new_collections_list.h"

NewCollectionsList::NewCollectionsList(AppStores &stores, QWidget *parent)
    : ChipPage(stores, ChipPageTable::collections(), parent)
{
}
