using System.Runtime.CompilerServices;

// The tween tests replace the line sink and read the registry's internals.
[assembly: InternalsVisibleTo("KestoTweeningTests")]
