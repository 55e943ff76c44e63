// The sample service's catalogue_data, built into this area's tests so the client runs against what the
// service really serves.
#include "../../tools/sample-service/catalogue_data.cpp"
