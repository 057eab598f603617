#pragma once

// The RKT907 and the Brakko plug-ins are built from these sources; the build chooses the
// device, and with it the class names, texts and picture.
#if defined(KELVARA_PICTURE_RKT907)
#define PICTURE_PLUGIN CRKT907Plugin
#define PICTURE_FRONT CRKT907Front
#define PICTURE_PLUGIN_NAME "RKT907"
#define PICTURE_PREFIX "9047"
#define PICTURE_FRONT_NAME "CRKT907Front"
#define PICTURE_RESOURCE ":/rkt907_pixmaps/rkt_co2_schema.png"
#elif defined(KELVARA_PICTURE_BRAKKO)
#define PICTURE_PLUGIN CBrakkoPlugin
#define PICTURE_FRONT CBrakkoFront
#define PICTURE_PLUGIN_NAME "Brakko TXQ"
#define PICTURE_PREFIX "9083"
#define PICTURE_FRONT_NAME "CBrakkoFront"
#define PICTURE_RESOURCE ":/brakko_pixmaps/Sensor_Display.png"
#else
#error "the device of the picture plug-in is not chosen"
#endif
