// The sample service's catalogue_data, built into this area's tests so the search runs against the data
// the service really serves.
#include "../../tools/sample-service/catalogue_data.cpp"
