#pragma once
// boost::shared_ptr and boost::weak_ptr in archives. Stored forms with shared pointers include
// this header rather than boost's own, so that every loader also reads the shared-pointer layout
// of boost 1.32 (shared-pointer class version 0) and all translation units agree on how a
// shared pointer loads.

// Must come first: it switches boost's shared_ptr loader to accept the old layout.
#include <boost/serialization/shared_ptr_132.hpp>

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/weak_ptr.hpp>
