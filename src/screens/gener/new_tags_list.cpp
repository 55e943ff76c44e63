/*
 * Builds the tag chip page from its table row.
 */
#include "screens/gener/new_tags_list.h"

NewTagsList::NewTagsList(AppStores &stores, QWidget *parent)
    : ChipPage(stores, ChipPageTable::tags(), parent)
{
}
