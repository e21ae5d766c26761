var AnlagenKWP=4231;
var time_format="%d.%m.%y";
