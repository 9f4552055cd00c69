#pragma once
// An object that answers BooTzk: the print module's helpers read it by that name from whatever
// parameters object they are given (the parameter manager is one), and take False from any other.
namespace DKPRN_GMI {

class TzkProvider {
public:
    virtual ~TzkProvider() = default;
    virtual bool BooTzk() = 0;
};

} // namespace DKPRN_GMI
