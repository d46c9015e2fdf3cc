// The C library's float trigonometry, the same on every platform the game runs on.
//
// A run of the game is meant to be the same run everywhere: the same save and the same touches
// give the same collapse on the desktop and in the browser. Physics is chaotic, so one bit of
// difference in an angle grows into a different figure knocked down. The float functions below
// are where C libraries disagree: glibc's and the browser build's (musl) return different floats
// for about one input in a hundred (sinf, cosf) to one in ten (tanf, asinf), each within an ulp
// of the truth. Their double functions are accurate to well under a float's ulp, so the double
// result rounded to float is the correctly rounded float on both, and both agree.
//
// These definitions take the place of the C library's for the whole program: the game's and the
// engine's calls (std::sin on floats, glm) and Bullet's (btSin, btAcos, ...), whether Bullet is
// linked statically (the browser) or as the system's shared library (the desktop: the dynamic
// linker binds its calls to the program's definitions first). expf, logf and powf agree between
// the two libraries already and are left to them.
//
// No header of the C library is included: glibc and musl declare these names with different
// noexcept markings, which would clash with ours; they are declared here as plain C functions.

extern "C" {

double sin(double);
double cos(double);
double tan(double);
double asin(double);
double acos(double);
double atan(double);
double atan2(double, double);

float sinf(float x) {
    return static_cast<float>(sin(static_cast<double>(x)));
}

float cosf(float x) {
    return static_cast<float>(cos(static_cast<double>(x)));
}

// Compilers join a sinf and a cosf of the same angle into one call of this.
void sincosf(float x, float* sine, float* cosine) {
    *sine = static_cast<float>(sin(static_cast<double>(x)));
    *cosine = static_cast<float>(cos(static_cast<double>(x)));
}

float tanf(float x) {
    return static_cast<float>(tan(static_cast<double>(x)));
}

float asinf(float x) {
    return static_cast<float>(asin(static_cast<double>(x)));
}

float acosf(float x) {
    return static_cast<float>(acos(static_cast<double>(x)));
}

float atanf(float x) {
    return static_cast<float>(atan(static_cast<double>(x)));
}

float atan2f(float y, float x) {
    return static_cast<float>(atan2(static_cast<double>(y), static_cast<double>(x)));
}

}  // extern "C"
