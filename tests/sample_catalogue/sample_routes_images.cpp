// The sample service's routes_images, built into this area's tests so they read the posters the
// service really draws.
#include "../../tools/sample-service/routes_images.cpp"
