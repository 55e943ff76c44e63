// The sample service's routes_search, built into this area's tests so the walk runs against the data
// the service really serves.
#include "../../tools/sample-service/routes_search.cpp"
