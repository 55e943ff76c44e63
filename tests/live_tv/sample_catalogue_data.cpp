// The sample service's catalogue_data, built into this area's tests so the clear-key channel plays the
// answer and the clip the service really serves.
#include "../../tools/sample-service/catalogue_data.cpp"
