// The sample service's routes_images, built into this area's tests so the screens are walked over the
// data the service really serves.
#include "../../tools/sample-service/routes_images.cpp"
